#pragma once

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabBar;
class StringGrid;
class TRProject;
class TfrmSetNumber;

// The batch attribute dialog: one value per reach and block for each attribute, shown for one
// reach and attribute at a time; Execute gives every node of the grid the values of the reach
// and block it lies in. Shown modally by the attribute tool bar; one instance lives for the
// program's run; the project and the value dialog are the main window's.
class TfrmAttrSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAttrSet(QWidget* parent = nullptr);

    TRProject* Project = nullptr;
    TfrmSetNumber* SetNumber = nullptr;

    // [reach][block][attribute]
    using Values = std::vector<std::vector<std::vector<double>>>;
    Values BlockValues;
    Values StartValues;
    std::vector<bool> TargetFlags;   // per attribute definition
    bool GridFilled = false;
    std::vector<int> ReachRows;      // grid rows counted per reach

    QLabel* Label1;
    QComboBox* ComboBox1;
    QTabBar* PageControl1;
    StringGrid* StringGrid1;
    QComboBox* ComboBox2;
    QCheckBox* CheckBox1;
    QPushButton *Button1, *Button2, *Button3;

    void FormShow();
    void ComboBox1Change();
    // Stores the grid into the shown reach; false when a cell is empty or not a number.
    bool PageControl1Changing();
    void PageControl1Change();
    void StringGrid1SelectCell(int col, int row, bool* canSelect);
    void StringGrid1KeyPress(QChar* key);
    void ComboBox2Click(int index);
    void ComboBox2Exit();
    void CheckBox1Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    // The attribute definition a tab stands for.
    int TabAttr(int tab) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void countReachRows();
    void sampleStartValues();
    void fill(const Values& source);
    int firstEmptyRow() const;
    bool realTab() const;
    void selectRow(int row);
    void tabChanged(int tab);

    int m_shownReach = 0;
    int m_shownTab = 0;
    std::vector<int> m_tabAttr;
    std::vector<int> m_blocks;   // the block widths that the grid's columns follow
};
