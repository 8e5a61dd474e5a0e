/*
 * Builds the long-lived windows from one ordered table of class names, then the seams that work on
 * them. The constructor walks the table, and create() makes each window itself or asks the parts
 * factory, filling a typed public pointer where there is one. The main window has to come first
 * because many later ones take its project, and the chart and view seams follow the loop because
 * they receive the filled set. On destruction the owned windows go first, in reverse order, and
 * the seams after them as ordinary members.
 */
#include "TFormSet.h"

#include "ScreenPlacement.h"
#include "TCaseRunSeam.h"
#include "TChartWindowsSeam.h"
#include "TViewWindowsSeam.h"
#include "TMainParts.h"
#include "TSectionEditorSeam.h"
#include "TfrmAboutBox.h"
#include "TfrmCalcAdd.h"
#include "TfrmCalcPlugIn.h"
#include "TfrmCompCase.h"
#include "TfrmCompDlg.h"
#include "TfrmDispAdd.h"
#include "TfrmDispPlugIn.h"
#include "TfrmMain.h"
#include "TfrmNewDlg.h"
#include "TfrmOpenZip.h"
#include "TfrmOutCase.h"
#include "TfrmOutDataSet.h"
#include "TfrmProjectInfo.h"

// Built once, on the first call. The order carries dependencies: TfrmMain precedes everything that
// calls frmMain->Project(), and TfrmCalcPlugIn and TfrmDispPlugIn precede TfrmCalcAdd and
// TfrmDispAdd, which are linked into them.
const QStringList& TFormSet::ClassOrder()
{
    static const QStringList order = {
        "TfrmMain",         "TfrmCompDlg",     "TfrmProjectInfo",   "TfrmAboutBox",
        "TfrmAutoAjust",    "TfrmVeksOption",  "TfrmOutCase",       "TfrmCalcPlugIn",
        "TfrmLengView",     "TfrmOverView",    "TfrmPointEdit",     "TfrmSerfaceView",
        "TfrmDmPointView",  "TfrmDispPlugIn",  "TfrmCompCase",      "TfrmCalcAdd",
        "TfrmDispAdd",      "TfrmOutDataSet",  "TfrmScaleSet",      "TfrmRotSet",
        "TfrmMakeSectionHor", "TfrmMakeSectionVer", "TfrmAttrSet",  "TfrmBImgOrder",
        "TfrmWidthColor",   "TfrmSymbolDisp",  "TfrmOpenZip",       "TfrmNewDlg",
        "TfrmYokodanView",  "TfrmCalcdataView", "TfrmSetNumber",    "TfrmCalTable",
        "TfrmBImgPar",      "TfrmCalcdataEdit", "TfrmYokodanEdit",
    };
    return order;
}

TFormSet::TFormSet(TMainParts& parts)
{
    // One window is added per name, so position i in m_windows belongs to name i in the table;
    // Form() relies on this.
    for (const QString& className : ClassOrder()) {
        QWidget* window = create(parts, className);
        window->hide();
        m_windows.push_back(window);
    }
    m_caseRun = parts.CreateCaseRun();
    CaseRun = m_caseRun.get();
    m_chartWindows = parts.CreateChartWindows(*this);
    ChartWindows = m_chartWindows.get();
    m_viewWindows = parts.CreateViewWindows(*this);
    ViewWindows = m_viewWindows.get();
    // Handed over after the seams are made, so the main window receives a set whose seam pointers
    // are already assigned.
    frmMain->SetForms(this);
    for (QWidget* window : m_windows)
        ScreenPlacement::Keep(window, frmMain);
}

TFormSet::~TFormSet()
{
    // The standard does not fix the order in which a vector destroys its elements, so popping from
    // the back makes it explicit: the main window, pushed first, goes last.
    while (!m_owned.empty())
        m_owned.pop_back();
}

QWidget* TFormSet::create(TMainParts& parts, const QString& className)
{
    // This window is reached through its seam and is not put into m_owned; the set frees the seam,
    // while m_windows still lists the window.
    if (className == QLatin1String("TfrmYokodanEdit")) {
        m_sectionEditor = parts.CreateSectionEditor();
        SectionEditor = m_sectionEditor.get();
        return SectionEditor->Window();
    }
    std::unique_ptr<QWidget> window;
    if (className == QLatin1String("TfrmMain")) {
        window = std::make_unique<TfrmMain>(parts);
        // Must be set right here, because the next table entries already dereference frmMain.
        frmMain = static_cast<TfrmMain*>(window.get());
    } else if (className == QLatin1String("TfrmCompDlg")) {
        window = std::make_unique<TfrmCompDlg>(frmMain->Project());
        frmCompDlg = static_cast<TfrmCompDlg*>(window.get());
    } else if (className == QLatin1String("TfrmOutCase")) {
        window = std::make_unique<TfrmOutCase>(frmMain->Project());
        frmOutCase = static_cast<TfrmOutCase*>(window.get());
    } else if (className == QLatin1String("TfrmCompCase")) {
        window = std::make_unique<TfrmCompCase>(frmMain->Project());
        frmCompCase = static_cast<TfrmCompCase*>(window.get());
    } else if (className == QLatin1String("TfrmProjectInfo")) {
        window = std::make_unique<TfrmProjectInfo>();
        frmProjectInfo = static_cast<TfrmProjectInfo*>(window.get());
    } else if (className == QLatin1String("TfrmCalcPlugIn")) {
        window = std::make_unique<TfrmCalcPlugIn>(frmMain->Project());
        frmCalcPlugIn = static_cast<TfrmCalcPlugIn*>(window.get());
    } else if (className == QLatin1String("TfrmDispPlugIn")) {
        window = std::make_unique<TfrmDispPlugIn>(frmMain->Project());
        frmDispPlugIn = static_cast<TfrmDispPlugIn*>(window.get());
    } else if (className == QLatin1String("TfrmCalcAdd")) {
        window = std::make_unique<TfrmCalcAdd>(frmMain->Project());
        frmCalcAdd = static_cast<TfrmCalcAdd*>(window.get());
        // Dereferences the plug-in window, which the table order has created by now.
        frmCalcPlugIn->frmCalcAdd = frmCalcAdd;
    } else if (className == QLatin1String("TfrmDispAdd")) {
        window = std::make_unique<TfrmDispAdd>(frmMain->Project());
        frmDispAdd = static_cast<TfrmDispAdd*>(window.get());
        frmDispPlugIn->frmDispAdd = frmDispAdd;
    } else if (className == QLatin1String("TfrmAboutBox")) {
        window = std::make_unique<TfrmAboutBox>(frmMain->Project());
        frmAboutBox = static_cast<TfrmAboutBox*>(window.get());
    } else if (className == QLatin1String("TfrmOpenZip")) {
        window = std::make_unique<TfrmOpenZip>(frmMain->Project());
        frmOpenZip = static_cast<TfrmOpenZip*>(window.get());
    } else if (className == QLatin1String("TfrmOutDataSet")) {
        window = std::make_unique<TfrmOutDataSet>(frmMain->Project());
        frmOutDataSet = static_cast<TfrmOutDataSet*>(window.get());
    } else if (className == QLatin1String("TfrmNewDlg")) {
        window = std::make_unique<TfrmNewDlg>(frmMain->Project());
        frmNewDlg = static_cast<TfrmNewDlg*>(window.get());
    } else {
        // The caller owns what the factory returns, hence the reset. It must be a real window,
        // since the constructor calls hide() on it.
        window.reset(parts.CreateForm(className));
    }
    m_owned.push_back(std::move(window));
    return m_owned.back().get();
}

QWidget* TFormSet::Form(const QString& className) const
{
    // "TfrmOutCase" gives index 6, an unknown name -1. The upper bound matters while the
    // constructor is still running: with three windows made, index 6 returns nullptr instead of
    // reading past the end.
    const qsizetype index = ClassOrder().indexOf(className);
    if (index < 0 || index >= static_cast<qsizetype>(m_windows.size()))
        return nullptr;
    return m_windows[static_cast<size_t>(index)];
}
