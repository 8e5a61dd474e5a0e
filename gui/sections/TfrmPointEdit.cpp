/*
 * A plain top-level window that, on close, accepts the event first and then calls its listener if
 * one is set.
 */
#include "TfrmPointEdit.h"

#include <QCloseEvent>

TfrmPointEdit::TfrmPointEdit(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmPointEdit"));
}

void TfrmPointEdit::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (OnCloseReturn)
        OnCloseReturn();
}
