#pragma once

#include <QDialog>

class FileDialogTexts;
class LabeledEdit;
class QPushButton;
class TRProject;

// The import dialog of a project archive: the archive and the folder to unpack it into. OK
// stores both in the project (ZipFile, UnzipFolder). One window of the start-up table.
class TfrmOpenZip : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOpenZip(TRProject& project, QWidget* parent = nullptr);

    void FormShow();
    void Button1Click();
    void Button2Click();
    void Button3Click();

    LabeledEdit *LabeledEdit1, *LabeledEdit2;
    QPushButton *Button1, *Button2, *Button3, *Button4;
    FileDialogTexts* OpenDialog1;
    QString LastFolder;   // the folder picked last with Button2

private:
    TRProject& m_project;
};
