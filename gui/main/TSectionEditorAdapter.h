#pragma once

#include "TSectionEditorSeam.h"

#include <memory>

class TfrmYokodanEdit;

// The survey-section editor as the main window reaches it: window 35 with the project, the
// lock timer and the km/m box. The plan callbacks are left unset until the plan view lands.
class TSectionEditorAdapter : public TSectionEditorSeam {
public:
    TSectionEditorAdapter();
    ~TSectionEditorAdapter() override;

    QWidget* Window() override;
    void Bind(TRProject& project, QTimer* TimerX, QComboBox* ComboBox4,
              TPlanViewSeam* plan) override;
    void FormCreate() override;

private:
    std::unique_ptr<TfrmYokodanEdit> m_window;
};
