/*
 * Shows a text file in a read-only, unwrapped, fixed-pitch box; LoadFile keeps the path, so a
 * later Reload reads the same file and jumps to its end again.
 */
#include "TLogViewer.h"

#include "TextFile.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

TLogViewer::TLogViewer(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("LogViewer"));
    // A log left open does not keep the program running after the main window closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    column->addWidget(Memo1);
    resize(640, 420);
}

bool TLogViewer::LoadFile(const QString& path)
{
    // Stored before the read, so Reload can try again after a failure.
    FileName = path;
    setWindowTitle(path);
    QString text;
    const bool read = readTextFile(path, text);
    // A failed read empties the box rather than leaving old text under the new title.
    Memo1->setPlainText(read ? text : QString());
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
    return read;
}
