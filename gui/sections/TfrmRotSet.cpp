/*
 * Shows one row with a whole-degree spin box and two buttons, and ends with accept or reject, so
 * the caller learns from the dialog's result whether to read the angle. The public constructor
 * passes a fixed object name and title to the protected one, through which a derived dialog gives
 * its own. The object name matters beyond lookup: showEvent hands it to TranslateForm.
 */
#include "TfrmRotSet.h"

#include "TranslateForm.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>

TfrmRotSet::TfrmRotSet(QWidget* parent)
    : TfrmRotSet(QStringLiteral("frmRotSet"), QStringLiteral("図面回転角"), parent)
{
}

TfrmRotSet::TfrmRotSet(const QString& formName, const QString& caption, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(formName);
    setWindowTitle(caption);
    UpDown1 = new QSpinBox(this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setRange(-360, 360);
    UpDown1->setValue(0);
    // Stepping up at 360 stays there instead of jumping to -360.
    UpDown1->setWrapping(false);
    // The spin box makes and owns its text box; it is looked up here, so the pointer can be null.
    Edit1 = UpDown1->findChild<QLineEdit*>();
    if (Edit1)
        Edit1->setObjectName(QStringLiteral("Edit1"));
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("キャンセル"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto* row = new QHBoxLayout(this);
    row->addWidget(UpDown1, 1);
    row->addWidget(Button1);
    row->addWidget(Button2);
    connect(Button1, &QPushButton::clicked, this, &TfrmRotSet::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmRotSet::Button2Click);
}

void TfrmRotSet::Button1Click()
{
    accept();
}

void TfrmRotSet::Button2Click()
{
    reject();
}

void TfrmRotSet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore after minimising, and
    // needs no new translation.
    if (!event->spontaneous())
        TranslateForm(objectName());
}
