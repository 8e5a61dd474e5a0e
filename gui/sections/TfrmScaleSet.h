#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The modal dialog that sets the profile view's vertical axis by hand: maximum, minimum and
// tick interval. Its caller fills the boxes and reads them back. Created once by the program
// body.
class TfrmScaleSet : public QDialog {
    Q_OBJECT
public:
    struct Values {
        double Max = 0;    // [m]
        double Min = 0;    // [m]
        double Tick = 0;   // [m]
    };

    explicit TfrmScaleSet(QWidget* parent = nullptr);

    void load(const Values& v);
    // False when a box holds no number.
    bool values(Values& v) const;

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* Edit1;   // maximum
    QLineEdit* Edit2;   // minimum
    QLineEdit* Edit3;   // tick interval
    QPushButton* Button1;
    QPushButton* Button2;

    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent* event) override;
};
