#include "TVeksParts.h"

#include "TCaseRun.h"
#include "TPlaceholderForm.h"
#include "TPlanViewAdapter.h"
#include "TSectionEditorAdapter.h"
#include "TVanteoLib.h"
#include "TfrmAutoAjust.h"
#include "TfrmBImgOrder.h"
#include "TfrmBImgPar.h"
#include "TfrmMain.h"
#include "TfrmSymbolDisp.h"
#include "TfrmVanteo.h"
#include "TfrmWidthColor.h"

void TVeksParts::InstallPlotDocument()
{
    InstallVanteoLib();
}

QWidget* TVeksParts::CreateForm(const QString& className)
{
    if (className == QLatin1String("TfrmWidthColor"))
        return new TfrmWidthColor;
    if (className == QLatin1String("TfrmSymbolDisp"))
        return new TfrmSymbolDisp;
    if (className == QLatin1String("TfrmBImgPar"))
        return new TfrmBImgPar;
    if (className == QLatin1String("TfrmBImgOrder"))
        return new TfrmBImgOrder;
    if (className == QLatin1String("TfrmAutoAjust"))
        return new TfrmAutoAjust;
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
        if (viewer)
            QObject::connect(viewer, &TfrmVanteo::OnCloseReturn, &owner,
                             [&owner](TfrmVanteo* sender) { owner.ViewerClosed(sender); });
        return viewer;
    };
    return run;
}
