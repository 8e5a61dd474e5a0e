#pragma once

#include <QDialog>

class FileDialogTexts;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TRProject;
class TVeksPluginItem;

// Registration of one engine: its name, program, parameter template and attribute file are
// copied into the engine's own folder Solver/<language>/<name>/ of the program folder.
class TfrmCalcAdd : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCalcAdd(TRProject& project, QWidget* parent = nullptr);

    TVeksPluginItem* Item = nullptr;   // the record being registered, set before showing

    void FormShow();
    void Button1Click();   // register
    void Button3Click();   // program
    void Button4Click();   // parameter template
    void Button5Click();   // attribute file

    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5;
    QPlainTextEdit* Memo1;
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5;
    FileDialogTexts* OpenDialog1;

private:
    void chooseFile(QLineEdit* field, const QString& filter);
    bool checksPass(const QString& root, const QString& name);

    TRProject& m_project;
};
