#include "VekSProgram.h"

#include "NumericLocale.h"
#include "SingleInstance.h"
#include "TFormSet.h"
#include "TMainParts.h"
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
