// The survey-section editor's working file (the program folder's Surface.csv), read over the
// four sections of a small project as the editor does when it opens.
#include "FuzzEnvironment.h"
#include "TRMeshData.h"
#include "TRMeshDataItem.h"
#include "TRProject.h"
#include "TfrmYokodanEdit.h"

#include <memory>

namespace {

// Four sections of six points, laterals 0 to 50 m, a valley 10/6/4/4/6/10 m.
std::unique_ptr<TRProject> MakeProject(const QString& folder)
{
    auto project = std::make_unique<TRProject>();
    project->ProgramDir = project->WorkDir = folder + "/";
    for (int s = 0; s < 4; ++s) {
        TRMeshDataItem* item = project->MeshData->AddSection(0.1 * s);
        item->ResetPoints(6);
        for (int i = 0; i < 6; ++i) {
            TRMeshDataPoint& p = item->Points[std::size_t(i)];
            const int edge = std::min(i, 5 - i);
            p.Lateral = 10.0 * i;
            p.Elevation = edge == 0 ? 10.0 : edge == 1 ? 6.0 : 4.0;
            p.Roughness = 0.03;
        }
        item->Points.front().Flag = 1;
        item->Points.back().Flag = 2;
        item->Y1 = item->Y2 = 100.0L * s;
        item->X2 = 50;
        item->MaxLateral = 50;
    }
    return project;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment& env = FuzzEnvironment::instance();
    // Kept to the end of the process, as the application is: widgets go before Qt's globals.
    static TRProject* const project = MakeProject(env.folder()).release();
    static TfrmYokodanEdit* const editor = [] {
        auto* e = new TfrmYokodanEdit;
        e->Project = project;
        return e;
    }();
    editor->LoadFromFile(env.write(QStringLiteral("Surface.csv"), data, size));
    return 0;
}
