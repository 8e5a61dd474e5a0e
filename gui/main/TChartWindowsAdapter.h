#pragma once

#include "TChartWindowsSeam.h"

class QWidget;
class TfrmCalcdataEdit;
class TfrmCalcdataView;
class TfrmYokodanEdit;
class TfrmYokodanView;

// The three chart windows of the window set behind the main window's seam; their plan calls go
// to the plan view's seam. The windows belong to the window set; a window of another class
// (a placeholder) is left out.
class TChartWindowsAdapter : public TChartWindowsSeam {
public:
    TChartWindowsAdapter(QWidget* yokodanView, QWidget* calcdataEdit, QWidget* calcdataView);

    void Bind(TRProject& project, QTimer* TimerX, QComboBox* ComboBox4,
              TPlanViewSeam* plan) override;
    void FormCreate(const QString& className) override;
    void UndoClear() override;
    void Open(const QString& className) override;
    bool IsOpen(const QString& className) override;
    bool Refresh() override;

private:
    TfrmYokodanEdit* Window(const QString& className) const;

    TfrmYokodanView* m_yokodanView;
    TfrmCalcdataEdit* m_calcdataEdit;
    TfrmCalcdataView* m_calcdataView;
};
