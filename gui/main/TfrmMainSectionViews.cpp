// The main window's side of the chart windows: binding them at the first show, their resets
// after Open and in the wizard, and the computational-section editor's undo reset.

#include "TfrmMain.h"

#include "TChartWindowsSeam.h"
#include "TFormSet.h"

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
