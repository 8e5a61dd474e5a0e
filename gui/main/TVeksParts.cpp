#include "TVeksParts.h"

#include "TCaseRun.h"
#include "TPlaceholderForm.h"
#include "TPlanViewAdapter.h"
#include "TSectionEditorAdapter.h"
#include "TVanteoLib.h"
#include "TfrmAttrSet.h"
#include "TfrmCalTable.h"
#include "TfrmMain.h"
#include "TfrmMakeSectionHor.h"
#include "TfrmMakeSectionVer.h"
#include "TfrmSetNumber.h"
#include "TfrmVanteo.h"

void TVeksParts::InstallPlotDocument()
{
    InstallVanteoLib();
}

QWidget* TVeksParts::CreateForm(const QString& className)
{
    if (className == QLatin1String("TfrmMakeSectionHor"))
        return new TfrmMakeSectionHor;
    if (className == QLatin1String("TfrmMakeSectionVer"))
        return new TfrmMakeSectionVer;
    if (className == QLatin1String("TfrmAttrSet"))
        return new TfrmAttrSet;
    if (className == QLatin1String("TfrmSetNumber"))
        return new TfrmSetNumber;
    if (className == QLatin1String("TfrmCalTable"))
        return new TfrmCalTable;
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
