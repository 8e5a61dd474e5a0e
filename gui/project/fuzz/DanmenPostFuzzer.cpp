// Result files (Case.out) as the hand-over to the cross-section display reads their head, with
// danmenPost.ini written from it.
#include "FuzzEnvironment.h"
#include "TRParamData.h"
#include "TRParamList.h"
#include "TRProject.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment& env = FuzzEnvironment::instance();
    QDir(env.folder()).mkpath(QStringLiteral("Case1"));
    QDir(env.folder()).mkpath(QStringLiteral("Post"));
    env.write(QStringLiteral("Case1/Case.out"), data, size);
    TRProject project;
    project.DataDir = env.folder() + "/";
    project.ParamList->AddCase()->Folder = QStringLiteral("Case1/");
    QString failed;
    project.WriteDanmenPostIni(env.folder() + "/Post", 1, &failed);
    return 0;
}
