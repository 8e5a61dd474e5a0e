#pragma once

class QFormLayout;
class QHBoxLayout;
class QPushButton;
class QWidget;

// Rows the dialogs of the main window lay out alike.

// A field with its "..." button beside it.
QHBoxLayout* FieldWithButton(QWidget* field, QPushButton* button);
// The closing row: the buttons at the right end.
void AddButtonRow(QFormLayout* form, QPushButton* first, QPushButton* second);
