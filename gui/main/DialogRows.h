#pragma once

class QBoxLayout;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QPushButton;
class QWidget;
class TRParamList;

// Rows the dialogs of the main window lay out alike.

// A field with its "..." button beside it.
QHBoxLayout* FieldWithButton(QWidget* field, QPushButton* button);
// The closing row: the buttons at the right end.
void AddButtonRow(QFormLayout* form, QPushButton* first, QPushButton* second);
void AddButtonRow(QBoxLayout* column, QPushButton* first, QPushButton* second);
// The case choice: every case's title, the first one chosen.
void FillCaseChoice(QComboBox* box, const TRParamList& cases);
