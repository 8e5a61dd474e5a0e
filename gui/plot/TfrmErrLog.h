#pragma once

#include <QWidget>

class QPlainTextEdit;

// The viewer's run-log window: the interpreter's log of the last drawing, read-only.
// Owned by its viewer window.
class TfrmErrLog : public QWidget {
    Q_OBJECT
public:
    explicit TfrmErrLog(QWidget* owner);

    QPlainTextEdit* Memo1;
};
