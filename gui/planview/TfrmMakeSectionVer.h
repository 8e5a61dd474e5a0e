#pragma once

#include "DivisionBlockGrid.h"

#include <QDialog>

#include <cstdint>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class StringGrid;
class TRProject;
class TfrmSectionEdit;

// The cross division dialog: the lateral blocks alone. Execute regenerates the grid itself and
// repaints the plan. Shown non-modally by the main window's cross-division command; one
// instance lives for the program's run; the project and the plan are the caller's.
class TfrmMakeSectionVer : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMakeSectionVer(QWidget* parent = nullptr);

    TRProject* Project = nullptr;
    TfrmSectionEdit* Plan = nullptr;
    // Fired after either button; the main window saves and reopens the project on Execute.
    std::function<void(QObject*)> OnCloseReturn;
    std::function<void(QObject*, int)> OnUndoCtrl;
    std::function<void(uint8_t)> RefreshViews;

    QLabel *Label1, *Label2, *Label3, *StaticText1;
    QComboBox* ComboBox1;
    StringGrid* StringGrid1;
    QPushButton *Button1, *Button2;

    void FormShow();
    void Button1Click();
    void Button2Click();
    void ComboBox1Change();
    void StringGrid1SetEditText(int row, int col);

protected:
    void showEvent(QShowEvent* event) override;

private:
    DivisionBlockGrid m_blocks;
};
