/*
 * Builds a small tool window filled by one read-only text box; lines are not wrapped and both
 * scroll bars stay visible, and Memo1 is public so that text can be put in from outside.
 */
#include "TfrmErrLog.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TfrmErrLog::TfrmErrLog(QWidget* owner) : QWidget(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("TfrmErrLog"));
    setWindowTitle(QStringLiteral("実行ログ表示"));
    resize(448, 139);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
}
