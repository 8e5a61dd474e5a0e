#include "VekSProgram.h"

#include "MessageService.h"
#include "NumericLocale.h"
#include "Rprj.h"
#include "SingleInstance.h"
#include "TFormSet.h"
#include "TMainParts.h"
#include "TRProject.h"
#include "TfrmMain.h"

#include <QApplication>
#include <QFileInfo>

int RunVekS(int argc, char** argv, TMainParts& parts)
{
    QApplication app(argc, argv);
    UseDotDecimalPoint();
    // The guard is named after the program file: a renamed copy runs as its own program.
    SingleInstance guard(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    if (!guard.isFirst())
        return 0;

    parts.InstallPlotDocument();
    TFormSet forms(parts);
    TfrmMain& main = *forms.frmMain;
    // Two instances on one program folder would mix their grid work files.
    if (!main.Project().WorkFilesHeld()) {
        ShowError(RprjText("str61") + "\n" + main.Project().ProgramDir, RprjText("str9"));
        return 1;
    }
    QObject::connect(&guard, &SingleInstance::activateRequested, &main, [&main] {
        if (main.isMinimized())
            main.showNormal();
        main.raise();
        main.activateWindow();
    });
    main.CommandLine = app.arguments().mid(1);
    main.show();
    return app.exec();
}
