#pragma once

#include "TDoc.h"

#include <QDialog>

class QPushButton;

// The grid window of the settings dialogs: the section table with its drawing side and
// comment. No control opens it; OK stores the sides and comments into the document.

namespace veks::settings {

class TSectionGrid;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    TForm2(TDoc& doc, QWidget* parent = nullptr);

    TSectionGrid* StringGrid1;
    QPushButton* Button1;  // OK
    QPushButton* Button2;  // キャンセル

    void Button1Click();

private:
    TDoc& m_doc;
};

}  // namespace veks::settings
