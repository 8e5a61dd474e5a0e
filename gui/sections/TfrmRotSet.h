#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The small modal dialog of a rotation angle in whole degrees (-360 .. 360): the bird's-eye
// view's rotation dialog, and, with a label, the options dialog. The caller sets and reads
// UpDown1's position. Created once by the program body.
class TfrmRotSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRotSet(QWidget* parent = nullptr);

    QSpinBox* UpDown1;
    QLineEdit* Edit1;   // UpDown1's text box
    QPushButton* Button1;
    QPushButton* Button2;

    void Button1Click();
    void Button2Click();

protected:
    TfrmRotSet(const QString& formName, const QString& caption, QWidget* parent);
    void showEvent(QShowEvent* event) override;
};
