#pragma once

#include <QDialog>
#include <functional>

class FileDialogTexts;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QTabBar;
class TRProject;

// The data-set output dialog: the grid, the edge attributes and a case's input and result
// either as listing pages (with an optional attribute figure per attribute) written as the
// plot file DatSet.plt and opened in a viewer, or as copies in files the user names. One
// window of the start-up table; the project is the main window's.
class TfrmOutDataSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOutDataSet(TRProject& project, QWidget* parent = nullptr);

    void FormShow();
    void Button1Click();
    void Button2Click();
    void TabControl1Change();
    void DrawAttributePage(int i);
    void DrawNodeMark(int n);
    void DrawEdgeMark(int a, int b, int e);

    // Opens a viewer on a plot file under a caption; the program body's viewer by default.
    std::function<QWidget*(const QString& plotFile, const QString& caption)> OpenViewer;

    QTabBar* TabControl1;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6;
    QGroupBox* GroupBox1;
    QComboBox* ComboBox1;
    QPushButton *Button1, *Button2;
    FileDialogTexts* SaveDialog1;
    int FigureAttr = 0;

private:
    void printListings(int k);
    void writeFiles(int k);
    QString chooseFile(const QString& name);
    void markColour(double v);

    TRProject& m_project;
    int m_figureDef = 0;   // the definition of the attribute page being drawn
};
