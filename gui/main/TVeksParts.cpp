#include "TVeksParts.h"

#include "TCaseRun.h"
#include "TChartWindowsAdapter.h"
#include "TFormSet.h"
#include "TPlaceholderForm.h"
#include "TPlanViewAdapter.h"
#include "TSectionEditorAdapter.h"
#include "TVanteoLib.h"
#include "TfrmCalcdataEdit.h"
#include "TfrmCalcdataView.h"
#include "TfrmMain.h"
#include "TfrmVanteo.h"
#include "TfrmYokodanView.h"

void TVeksParts::InstallPlotDocument()
{
    InstallVanteoLib();
}

QWidget* TVeksParts::CreateForm(const QString& className)
{
    if (className == QLatin1String("TfrmYokodanView"))
        return new TfrmYokodanView;
    if (className == QLatin1String("TfrmCalcdataEdit"))
        return new TfrmCalcdataEdit;
    if (className == QLatin1String("TfrmCalcdataView"))
        return new TfrmCalcdataView;
    return new TPlaceholderForm(className);
}

std::unique_ptr<TChartWindowsSeam> TVeksParts::CreateChartWindows(const TFormSet& forms)
{
    return std::make_unique<TChartWindowsAdapter>(forms.Form(QStringLiteral("TfrmYokodanView")),
                                                  forms.Form(QStringLiteral("TfrmCalcdataEdit")),
                                                  forms.Form(QStringLiteral("TfrmCalcdataView")));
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
        if (viewer)
            QObject::connect(viewer, &TfrmVanteo::OnCloseReturn, &owner,
                             [&owner](TfrmVanteo* sender) { owner.ViewerClosed(sender); });
        return viewer;
    };
    return run;
}
