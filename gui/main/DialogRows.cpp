#include "DialogRows.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout* FieldWithButton(QWidget* field, QPushButton* button)
{
    auto* row = new QHBoxLayout;
    row->addWidget(field, 1);
    row->addWidget(button);
    return row;
}

void AddButtonRow(QFormLayout* form, QPushButton* first, QPushButton* second)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(first);
    buttons->addWidget(second);
    form->addRow(buttons);
}
