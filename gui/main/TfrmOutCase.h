#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;
class TRProject;

// The case picker of the result display command: the case titles in list order.
class TfrmOutCase : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOutCase(TRProject& project, QWidget* parent = nullptr);

    void FormShow();

    QComboBox* ComboBox1;
    QPushButton *Button1, *Button2;

private:
    TRProject& m_project;
};
