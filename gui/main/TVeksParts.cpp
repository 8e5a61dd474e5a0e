/*
 * Creates the concrete parts that the program runs with: forms by class name, the adapters behind
 * the seams, and the case run with its plot viewer. Class names tie the pieces together, since the
 * form made by CreateForm for a name is what the chart windows and the plan view later look up in
 * the form set under that name.
 */
#include "TVeksParts.h"

#include "ScreenPlacement.h"
#include "TCaseRun.h"
#include "TChartWindowsAdapter.h"
#include "TFormSet.h"
#include "TPlaceholderForm.h"
#include "TPlanViewAdapter.h"
#include "TSectionEditorAdapter.h"
#include "TVanteoLib.h"
#include "TViewWindowsAdapter.h"
#include "TfrmAttrSet.h"
#include "TfrmAutoAjust.h"
#include "TfrmBImgOrder.h"
#include "TfrmBImgPar.h"
#include "TfrmCalTable.h"
#include "TfrmCalcdataEdit.h"
#include "TfrmCalcdataView.h"
#include "TfrmDmPointView.h"
#include "TfrmLengView.h"
#include "TfrmMain.h"
#include "TfrmMakeSectionHor.h"
#include "TfrmMakeSectionVer.h"
#include "TfrmOverView.h"
#include "TfrmRotSet.h"
#include "TfrmScaleSet.h"
#include "TfrmSerfaceView.h"
#include "TfrmSetNumber.h"
#include "TfrmSymbolDisp.h"
#include "TfrmVanteo.h"
#include "TfrmVeksOption.h"
#include "TfrmWidthColor.h"
#include "TfrmYokodanView.h"

void TVeksParts::InstallPlotDocument()
{
    InstallVanteoLib();
}

// Compares the whole name, case included, and returns a new form with no parent passed, so the
// caller has to take ownership. A new form class needs a branch here before its name gives the
// real window.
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
    if (className == QLatin1String("TfrmYokodanView"))
        return new TfrmYokodanView;
    if (className == QLatin1String("TfrmCalcdataEdit"))
        return new TfrmCalcdataEdit;
    if (className == QLatin1String("TfrmCalcdataView"))
        return new TfrmCalcdataView;
    if (className == QLatin1String("TfrmLengView"))
        return new TfrmLengView;
    if (className == QLatin1String("TfrmScaleSet"))
        return new TfrmScaleSet;
    if (className == QLatin1String("TfrmOverView"))
        return new TfrmOverView;
    if (className == QLatin1String("TfrmRotSet"))
        return new TfrmRotSet;
    if (className == QLatin1String("TfrmVeksOption"))
        return new TfrmVeksOption;
    if (className == QLatin1String("TfrmSerfaceView"))
        return new TfrmSerfaceView;
    if (className == QLatin1String("TfrmDmPointView"))
        return new TfrmDmPointView;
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
    // An unknown or misspelt name does not give null but a placeholder built with that name. Code
    // that casts the form to its real class, as TPlanViewAdapter does, then gets null from the
    // cast.
    return new TPlaceholderForm(className);
}

std::unique_ptr<TViewWindowsSeam> TVeksParts::CreateViewWindows(const TFormSet& forms)
{
    return std::make_unique<TViewWindowsAdapter>(forms);
}

std::unique_ptr<TChartWindowsSeam> TVeksParts::CreateChartWindows(const TFormSet& forms)
{
    // The forms are looked up now, so the set must already hold them. The same three names are
    // what the plan view's callbacks pass to IsOpen and Open.
    return std::make_unique<TChartWindowsAdapter>(forms.Form(QStringLiteral("TfrmYokodanView")),
                                                  forms.Form(QStringLiteral("TfrmCalcdataEdit")),
                                                  forms.Form(QStringLiteral("TfrmCalcdataView")));
}

std::unique_ptr<TPlanViewSeam> TVeksParts::CreatePlanView()
{
    // Returned unbound: Bind still has to build its controllers, and until then its Transform and
    // DrawLayer are null.
    return std::make_unique<TPlanViewAdapter>();
}

std::unique_ptr<TSectionEditorSeam> TVeksParts::CreateSectionEditor()
{
    return std::make_unique<TSectionEditorAdapter>();
}

std::unique_ptr<TCaseRunSeam> TVeksParts::CreateCaseRun()
{
    auto run = std::make_unique<TCaseRun>();
    // Set while the object is still known as TCaseRun, before it is returned as the seam type. The
    // callback captures nothing and works from its arguments, so it stays valid after this
    // function returns.
    run->OpenViewer = [](const QString& plotFile, const QString& caption,
                         TfrmMain& owner) -> QWidget* {
        TfrmVanteo* viewer = TVanteoLib::ShowViewer(plotFile, caption);
        ScreenPlacement::Keep(viewer, &owner);
        // With no viewer nothing is connected and null goes back to the caller. Naming owner as
        // the context object makes Qt drop the connection when the main window or the viewer is
        // destroyed, so the captured reference is not used after that.
        if (viewer)
            QObject::connect(viewer, &TfrmVanteo::OnCloseReturn, &owner,
                             [&owner](TfrmVanteo* sender) { owner.ViewerClosed(sender); });
        return viewer;
    };
    return run;
}
