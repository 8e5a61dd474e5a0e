#pragma once

#include <QWidget>
#include <functional>

class TRProject;

// The point editor: created and wired at start-up like the other section windows, but never
// shown; it holds its project pointer and close-return event, and its redraw and fit do nothing.
class TfrmPointEdit : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPointEdit(QWidget* parent = nullptr);

    TRProject* Project = nullptr;
    std::function<void()> OnCloseReturn;   // fired only when set

    void ResetScale() {}
    void Redraw() {}

protected:
    void closeEvent(QCloseEvent* event) override;
};
