#pragma once

#include "TSectionEditorSeam.h"

#include <memory>

class TfrmYokodanEdit;

// The survey-section editor as the main window reaches it: window 35 with the project, the
// lock timer, the km/m box and its plan calls, which go to the plan view's seam; the plan
// view in turn opens and refreshes it through this adapter.
class TSectionEditorAdapter : public TSectionEditorSeam {
public:
    TSectionEditorAdapter();
    ~TSectionEditorAdapter() override;

    QWidget* Window() override;
    void Bind(TRProject& project, QTimer* TimerX, QComboBox* ComboBox4,
              TPlanViewSeam* plan) override;
    void FormCreate() override;
    bool IsOpen() override;
    void Open() override;
    void Refresh() override;

private:
    std::unique_ptr<TfrmYokodanEdit> m_window;
};
