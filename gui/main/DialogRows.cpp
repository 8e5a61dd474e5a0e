/*
 * Builds the small layout pieces that dialogs share: a field with its button, a right-aligned pair
 * of buttons, and a filled case list. Both AddButtonRow overloads hand the same row to a different
 * kind of parent layout.
 */
#include "DialogRows.h"

#include "TRParamData.h"
#include "TRParamList.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout* FieldWithButton(QWidget* field, QPushButton* button)
{
    auto* row = new QHBoxLayout;
    // Stretch 1 gives the field the spare width.
    row->addWidget(field, 1);
    row->addWidget(button);
    return row;
}

namespace {

QHBoxLayout* ButtonRow(QPushButton* first, QPushButton* second)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(first);
    buttons->addWidget(second);
    return buttons;
}

}  // namespace

void AddButtonRow(QFormLayout* form, QPushButton* first, QPushButton* second)
{
    form->addRow(ButtonRow(first, second));
}

void AddButtonRow(QBoxLayout* column, QPushButton* first, QPushButton* second)
{
    column->addLayout(ButtonRow(first, second));
}

void FillCaseChoice(QComboBox* box, const TRParamList& cases)
{
    box->clear();
    for (int i = 0; i < cases.Count(); ++i)
        box->addItem(cases.GetCase(i)->Title);
    // Without cases the box stays empty at index -1.
    if (box->count() > 0)
        box->setCurrentIndex(0);
}
