/*
 * Routes calls made by class name to three chart windows that it borrows and does not delete. Bind
 * gives each window the shared project, timer, unit box and plan callbacks, then registers this
 * adapter with the plan. Later calls act on the windows that the constructor's casts accepted, and
 * a null pointer is passed over.
 */
#include "TChartWindowsAdapter.h"

#include "TPlanViewSeam.h"
#include "TfrmCalcdataEdit.h"
#include "TfrmCalcdataView.h"
#include "TfrmYokodanView.h"

// qobject_cast gives nullptr for a null argument as well as for a widget of another class, so the
// methods need no other check than a null test.
TChartWindowsAdapter::TChartWindowsAdapter(QWidget* yokodanView, QWidget* calcdataEdit,
                                           QWidget* calcdataView)
    : m_yokodanView(qobject_cast<TfrmYokodanView*>(yokodanView)),
      m_calcdataEdit(qobject_cast<TfrmCalcdataEdit*>(calcdataEdit)),
      m_calcdataView(qobject_cast<TfrmCalcdataView*>(calcdataView))
{
}

// Null means either an unknown name or a known one whose window was not accepted; callers treat
// both alike.
TfrmYokodanEdit* TChartWindowsAdapter::Window(const QString& className) const
{
    if (className == QLatin1String("TfrmYokodanView"))
        return m_yokodanView;
    if (className == QLatin1String("TfrmCalcdataEdit"))
        return m_calcdataEdit;
    if (className == QLatin1String("TfrmCalcdataView"))
        return m_calcdataView;
    return nullptr;
}

void TChartWindowsAdapter::Bind(TRProject& project, QTimer* TimerX, QComboBox* ComboBox4,
                                TPlanViewSeam* plan)
{
    // The casts to the common base are needed because a braced list takes its element type from
    // elements of one type.
    for (TfrmYokodanEdit* w : {static_cast<TfrmYokodanEdit*>(m_yokodanView),
                               static_cast<TfrmYokodanEdit*>(m_calcdataEdit),
                               static_cast<TfrmYokodanEdit*>(m_calcdataView)}) {
        if (!w)
            continue;
        w->Project = &project;
        w->TimerX = TimerX;
        w->UnitBox = ComboBox4;
        if (!plan)
            continue;
        // The callbacks keep the raw plan pointer, so the plan must outlive their use.
        w->HighlightSection = [plan](int section) { plan->HighlightSection(section); };
        w->ClearMesh = [plan] { plan->ClearMesh(); };
        w->RedrawAll = [plan] { plan->RedrawGrid(); };
    }
    if (plan)
        plan->AttachChartWindows(this);
}

void TChartWindowsAdapter::FormCreate(const QString& className)
{
    if (TfrmYokodanEdit* w = Window(className))
        w->FormCreate();
}

void TChartWindowsAdapter::UndoClear()
{
    if (m_calcdataEdit)
        m_calcdataEdit->UndoClear();
}

// Showing runs the window's FormShow; the plan then runs it once more, as a pick on an open
// window does.
void TChartWindowsAdapter::Open(const QString& className)
{
    TfrmYokodanEdit* w = Window(className);
    if (!w)
        return;
    if (!w->isVisible())
        w->show();
    w->FormShow();
    w->raise();
}

// Hidden windows are neither redrawn nor counted: with just the viewer visible it alone runs
// FormShow and the result is true.
bool TChartWindowsAdapter::Refresh()
{
    bool any = false;
    for (TfrmYokodanEdit* w : {static_cast<TfrmYokodanEdit*>(m_yokodanView),
                               static_cast<TfrmYokodanEdit*>(m_calcdataEdit),
                               static_cast<TfrmYokodanEdit*>(m_calcdataView)}) {
        if (!w || !w->isVisible())
            continue;
        any = true;
        // Must be cleared before FormShow below; the two other windows keep their flag.
        if (w == m_calcdataEdit)
            w->Loaded = false;
        w->FormShow();
    }
    return any;
}

bool TChartWindowsAdapter::IsOpen(const QString& className)
{
    const TfrmYokodanEdit* w = Window(className);
    return w && w->isVisible();
}
