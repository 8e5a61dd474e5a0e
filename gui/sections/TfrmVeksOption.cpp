/*
 * Reuses the rotation dialog under its own name and title and puts a label before the angle box.
 */
#include "TfrmVeksOption.h"

#include <QBoxLayout>
#include <QLabel>

TfrmVeksOption::TfrmVeksOption(QWidget* parent)
    : TfrmRotSet(QStringLiteral("frmVeksOption"), QStringLiteral("オプション"), parent)
{
    Label1 = new QLabel(QStringLiteral("現在断面表示 - 図面回転角："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The base constructor has already filled the row, so index 0 places the label left of the
    // spin box.
    if (auto* row = qobject_cast<QHBoxLayout*>(layout()))
        row->insertWidget(0, Label1);
}
