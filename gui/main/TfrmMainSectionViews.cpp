// The main window's side of the chart windows and the data views: binding them at the first
// show, the chart windows' resets after Open and in the wizard, the computational-section
// editor's undo reset, and the views' menu commands and close returns.

#include "TfrmMain.h"

#include "ImageSurface.h"
#include "TChartWindowsSeam.h"
#include "TFormSet.h"
#include "TViewWindowsSeam.h"

#include <QAction>

void TfrmMain::BindChartWindows()
{
    if (m_forms && m_forms->ChartWindows)
        m_forms->ChartWindows->Bind(*m_project, TimerX, ComboBox4, m_plan.get());
}

void TfrmMain::ChartFormCreate(const QString& className)
{
    if (m_forms && m_forms->ChartWindows)
        m_forms->ChartWindows->FormCreate(className);
}

void TfrmMain::CalcdataEditUndoClear()
{
    if (m_forms && m_forms->ChartWindows)
        m_forms->ChartWindows->UndoClear();
}

void TfrmMain::ResetChartWindows()
{
    for (const char* name : {"TfrmYokodanView", "TfrmCalcdataEdit", "TfrmCalcdataView"})
        ChartFormCreate(QString::fromLatin1(name));
}

namespace {

// The plan's grid layer upside down: the bird's-eye picture's pixel (x, y) shows the plan's
// pixel (x, height - y).
QImage PlanPictureOf(const ImageSurface* grid)
{
    return grid ? grid->image().mirrored(false, true) : QImage();
}

}  // namespace

void TfrmMain::BindViewWindows()
{
    if (!m_forms || !m_forms->ViewWindows)
        return;
    m_forms->ViewWindows->Bind(
        *m_project,
        [this](const QString& className) {
            if (className == QLatin1String("TfrmLengView"))
                LengViewClosed();
            else if (className == QLatin1String("TfrmOverView"))
                OverViewClosed();
            else if (className == QLatin1String("TfrmSerfaceView"))
                SerfaceViewClosed();
            else if (className == QLatin1String("TfrmDmPointView"))
                DmPointViewClosed();
        },
        [this] { return PlanPictureOf(Image2); }, m_plan.get());
    connect(mLengView, &QAction::triggered, this, &TfrmMain::mLengViewClick);
    connect(mOverView, &QAction::triggered, this, &TfrmMain::mOverViewClick);
    connect(mSerfaceView, &QAction::triggered, this, &TfrmMain::mSerfaceViewClick);
    connect(mDmPointView, &QAction::triggered, this, &TfrmMain::mDmPointViewClick);
    connect(Option1, &QAction::triggered, this, &TfrmMain::Option1Click);
}

// A view command checks its item while the view is open, whatever the click did to it.
void TfrmMain::openView(const char* className, QAction* item)
{
    const bool open = m_forms && m_forms->ViewWindows &&
                      m_forms->ViewWindows->Open(QString::fromLatin1(className), item->text());
    item->setChecked(open);
}

void TfrmMain::mLengViewClick()
{
    openView("TfrmLengView", mLengView);
}

void TfrmMain::mOverViewClick()
{
    openView("TfrmOverView", mOverView);
}

void TfrmMain::mSerfaceViewClick()
{
    openView("TfrmSerfaceView", mSerfaceView);
}

void TfrmMain::mDmPointViewClick()
{
    openView("TfrmDmPointView", mDmPointView);
}

void TfrmMain::Option1Click()
{
    if (m_forms && m_forms->ViewWindows)
        m_forms->ViewWindows->RunOptions();
}

void TfrmMain::LengViewClosed()
{
    mLengView->setChecked(false);
}

void TfrmMain::OverViewClosed()
{
    mOverView->setChecked(false);
}

void TfrmMain::SerfaceViewClosed()
{
    mSerfaceView->setChecked(false);
}

void TfrmMain::DmPointViewClosed()
{
    mDmPointView->setChecked(false);
}
