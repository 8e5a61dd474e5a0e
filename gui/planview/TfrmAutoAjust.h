#pragma once

#include <QDialog>
#include <QPointF>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// The automatic fit of a background picture: three points clicked on the grid and three on
// the picture give the picture's scale, position and rotation. Modeless and on top.
class TfrmAutoAjust : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAutoAjust(QWidget* parent = nullptr);

    // Grid points P1..P3 and picture points Q1..Q3 [plan pixels, y downward].
    std::array<QPointF, 3> P{}, Q{};
    double P1P2 = 0, P2P3 = 0, Q1Q2 = 0, Q2Q3 = 0;   // [px]
    double aP = 0, aQ = 0;                           // [degrees]
    int Result = QDialog::Rejected;

    std::function<void(QObject*)> OnAjustStart;
    std::function<void(QObject*)> OnAjustEnd;

    void FormShow();
    void SetGridPoint(int index, const QPoint& point);
    void SetPicturePoint(int index, const QPoint& point);
    void Button1Click();   // compute
    void Button2Click();   // cancel
    void BitBtn1Click();   // reset

    std::array<QLineEdit*, 12> Edits{};   // Edit1 .. Edit12: P1 x, y .. Q3 x, y
    QLabel *Label1, *Label2;
    QPushButton *Button1, *Button2, *BitBtn1;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
