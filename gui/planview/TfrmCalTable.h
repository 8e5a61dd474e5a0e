#pragma once

#include <QWidget>

#include <vector>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class StringGrid;
class TRProject;
class TfrmSectionEdit;
class TfrmSetNumber;

// The node table: one row per grid node with its indices, coordinates and attribute values;
// attribute cells are edited in place, and rows picked in the number column become the plan's
// node selection. Shown modelessly by the plan controller; one instance lives for the
// program's run; the project, the plan and the value dialog are the main window's.
class TfrmCalTable : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCalTable(QWidget* parent = nullptr);

    TRProject* Project = nullptr;
    TfrmSectionEdit* Plan = nullptr;
    TfrmSetNumber* SetNumber = nullptr;

    QFrame* Panel1;
    StringGrid* StringGrid1;
    QLineEdit* Edit1;
    QComboBox* ComboBox1;
    QPushButton* Button1;

    int CurCol = 0;
    int CurRow = 0;
    int SavedEditAttr = 0;
    bool RowPickMode = false;
    bool HideRowPick = false;
    bool ShowPlanSelection = false;
    std::vector<int> PickedRows;

    static constexpr unsigned PickColour = 0xDF7585;   // $DF7585: blue DF, green 75, red 85

    void FormShow();
    void ViewData();
    void RunSaveUndo();
    void StringGrid1SelectCell(int col, int row, bool* canSelect);
    void StringGrid1Click();
    void StringGrid1MouseDown(int row);
    void StringGrid1MouseUp(Qt::KeyboardModifiers modifiers);
    void StringGrid1MouseWheel();
    void Edit1Exit();
    void ComboBox1Change(int index);
    void ComboBox1Exit();
    // Paints the cells: header and number column bold, the fixed columns grey, picked rows and
    // the plan's selection in the pick colour.
    void StringGrid1DrawCell();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void selectOnly(int row);
    void placeEditor(QWidget* editor, int col, int row);
};
