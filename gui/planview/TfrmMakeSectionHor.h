#pragma once

#include "DivisionBlockGrid.h"

#include <QDialog>

#include <cstdint>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class StringGrid;
class TRProject;
class TfrmSectionEdit;

// The grid division dialog: the ranges along the river with their rows per section interval,
// and the lateral blocks. Shown modally by the plan tool bar, which regenerates the grid after
// Execute. One instance lives for the program's run; the project and the plan are the caller's.
class TfrmMakeSectionHor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMakeSectionHor(QWidget* parent = nullptr);

    TRProject* Project = nullptr;
    TfrmSectionEdit* Plan = nullptr;   // whose OnSectionEdited the dialog takes over
    std::function<void(QObject*)> OnCloseReturn;
    std::function<void(QObject*, int)> OnUndoCtrl;
    // Refreshes the open section windows after a plan edit in the plan mode given.
    std::function<void(uint8_t)> RefreshViews;

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    QLabel *StaticText1, *StaticText2;
    StringGrid* StringGrid1;
    QComboBox* ComboBox1;
    QMenu* PopupMenu1;
    QAction *Insert1, *Delete1;
    QComboBox* ComboBox2;
    StringGrid* StringGrid2;
    QPushButton *Button1, *Button2;

    void FormShow();
    void Button1Click();
    void Button2Click();
    void StringGrid1SelectCell(int col, int row, bool* canSelect);
    void ComboBox1Click(int index);
    void ComboBox1Exit();
    void Insert1Click();
    void Delete1Click();
    void ComboBox2Change();
    void StringGrid1SetEditText(int row, int col);

private:
    void showRangeCount();
    void readSplitFile(const TMeshGenerateInfo& info);
    void placeEndList(int row);
    void sectionEdited(QObject* sender);
    double cellKm(int col, int row) const;

    DivisionBlockGrid m_blocks;
    std::vector<int> m_counts;   // the counts shown, from Split.txt where it had them
};
