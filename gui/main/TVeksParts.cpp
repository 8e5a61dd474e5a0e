#include "TVeksParts.h"

#include "ScreenPlacement.h"
#include "TCaseRun.h"
#include "TPlaceholderForm.h"
#include "TPlanViewAdapter.h"
#include "TSectionEditorAdapter.h"
#include "TVanteoLib.h"
#include "TfrmMain.h"
#include "TfrmVanteo.h"

void TVeksParts::InstallPlotDocument()
{
    InstallVanteoLib();
}

QWidget* TVeksParts::CreateForm(const QString& className)
{
    return new TPlaceholderForm(className);
}

std::unique_ptr<TPlanViewSeam> TVeksParts::CreatePlanView()
{
    return std::make_unique<TPlanViewAdapter>();
}

std::unique_ptr<TSectionEditorSeam> TVeksParts::CreateSectionEditor()
{
    return std::make_unique<TSectionEditorAdapter>();
}

std::unique_ptr<TCaseRunSeam> TVeksParts::CreateCaseRun()
{
    auto run = std::make_unique<TCaseRun>();
    run->OpenViewer = [](const QString& plotFile, const QString& caption,
                         TfrmMain& owner) -> QWidget* {
        TfrmVanteo* viewer = TVanteoLib::ShowViewer(plotFile, caption);
        ScreenPlacement::Keep(viewer, &owner);
        if (viewer)
            QObject::connect(viewer, &TfrmVanteo::OnCloseReturn, &owner,
                             [&owner](TfrmVanteo* sender) { owner.ViewerClosed(sender); });
        return viewer;
    };
    return run;
}
