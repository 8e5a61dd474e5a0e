#pragma once

#include <QWidget>

class QPlainTextEdit;

// A read-only window on an engine log (Solver.log, Solver.txt) that reloads its file on
// request. The case runner keeps one per file.
class TLogViewer : public QWidget {
    Q_OBJECT
public:
    explicit TLogViewer(QWidget* parent = nullptr);

    // Shows the file's current content; false when it could not be read.
    bool LoadFile(const QString& path);
    bool Reload() { return LoadFile(FileName); }

    QString FileName;
    QPlainTextEdit* Memo1;
};
