#pragma once

#include <QDialog>

class FileDialogTexts;
class ImageSurface;
class LabeledEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TRProject;

// The new-project dialog: the engine of the new project and its source cross-section file.
// OK rewrites the system settings with the chosen engine and reloads the plug-in lists.
class TfrmNewDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewDlg(TRProject& project, QWidget* parent = nullptr);

    // The chosen source file and its format (0 section CSV, 1 fixed-column file).
    QString SourceFile() const;
    int Format() const { return m_format; }
    // The system settings file OK rewrites.
    QString SystemSettingsPath;

    void FormShow();
    void DrawCover();
    void Button1Click();   // browse
    void Button2Click();   // OK

    ImageSurface* Image1;
    LabeledEdit* LabeledEdit1;
    QLabel* Label1;   // labels the engine list
    QComboBox* ComboBox1;
    QLabel* Label2;   // labels the section file
    QLineEdit* Edit1;
    QPushButton *Button1, *Button2, *Button3;
    FileDialogTexts* OpenDialog1;

private:
    TRProject& m_project;
    int m_format = 0;
};
