#include "TVeksParts.h"

#include "TCaseRun.h"
#include "TPlaceholderForm.h"
#include "TPlanViewPlaceholder.h"
#include "TSectionEditorPlaceholder.h"
#include "TVanteoLib.h"
#include "TfrmMain.h"
#include "TfrmVanteo.h"

// Until the plot library's factory is installed here, the project holds an empty document.
void TVeksParts::InstallPlotDocument() {}

QWidget* TVeksParts::CreateForm(const QString& className)
{
    return new TPlaceholderForm(className);
}

std::unique_ptr<TPlanViewSeam> TVeksParts::CreatePlanView()
{
    return std::make_unique<TPlanViewPlaceholder>();
}

std::unique_ptr<TSectionEditorSeam> TVeksParts::CreateSectionEditor()
{
    return std::make_unique<TSectionEditorPlaceholder>();
}

std::unique_ptr<TCaseRunSeam> TVeksParts::CreateCaseRun()
{
    auto run = std::make_unique<TCaseRun>();
    run->OpenViewer = [](const QString& plotFile, const QString& caption,
                         TfrmMain& owner) -> QWidget* {
        TfrmVanteo* viewer = TVanteoLib::ShowViewer(plotFile, caption);
        if (viewer)
            QObject::connect(viewer, &TfrmVanteo::OnCloseReturn, &owner,
                             [&owner](TfrmVanteo* sender) { owner.ViewerClosed(sender); });
        return viewer;
    };
    return run;
}
