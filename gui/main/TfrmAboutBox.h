#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class TRProject;

// The version box: product name and version from the compiled-in version texts, the build
// date of the program file and the system settings' comment. One window of the start-up
// table; the project is the main window's.
class TfrmAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAboutBox(TRProject& project, QWidget* parent = nullptr);

    void FormShow();

    QLabel *ProductName, *Version, *MakeDate, *Comments, *Copyright, *ProgramIcon;
    QPushButton* OKButton;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TRProject& m_project;
};
