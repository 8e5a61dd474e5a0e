#pragma once

#include "TSectionEditorSeam.h"

#include <QStringList>
#include <memory>

class TPlaceholderForm;

// The survey-section editor until it lands: the named window frmYokodanEdit and a record of
// what the main window asked of it.
class TSectionEditorPlaceholder : public TSectionEditorSeam {
public:
    TSectionEditorPlaceholder();
    ~TSectionEditorPlaceholder() override;

    QWidget* Window() override;
    void Bind(TRProject& project, QTimer* TimerX, QComboBox* ComboBox4,
              TPlanViewSeam* plan) override;
    void FormCreate() override;
    bool IsOpen() override;
    void Open() override;
    void Refresh() override;

    QStringList Calls;

private:
    std::unique_ptr<TPlaceholderForm> m_window;
};
