/*
 * Collects three points on the grid and three on the background picture and reduces them to
 * directions and lengths for the caller. SetGridPoint and SetPicturePoint write the picks into
 * read-only boxes as text, and Button1Click reads them back from there, fills P, Q, the angles and
 * the lengths, and reports through OnAjustEnd. Cancelling takes the same callback, so the caller
 * tells the two apart by Result. Each show and each reset starts again from zeroed boxes.
 */
#include "TfrmAutoAjust.h"

#include "TranslateForm.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {

constexpr double kPi = 3.1415926535897932385;

// Direction from a to b in degrees, from -180 to 180. With y pointing down the angle grows
// clockwise on the screen: (0,0) to (0,10) gives 90.
double degreesOf(const QPointF& a, const QPointF& b)
{
    return std::atan2(b.y() - a.y(), b.x() - a.x()) * 180 / kPi;
}

double lengthOf(const QPointF& a, const QPointF& b) { return std::hypot(b.x() - a.x(), b.y() - a.y()); }

}  // namespace

TfrmAutoAjust::TfrmAutoAjust(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAutoAjust"));
    setWindowTitle(QStringLiteral("自動調整"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    Label1 = new QLabel(QStringLiteral("断面データの位置指定："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("背景画像の位置指定："), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    auto* grid = new QGridLayout(this);
    const char* const rows[] = {"１点目：", "２点目：", "３点目："};
    for (int i = 0; i < 12; ++i) {
        QLineEdit* edit = new QLineEdit(QStringLiteral("0"), this);
        edit->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        edit->setReadOnly(true);
        edit->setMaximumWidth(70);
        Edits[std::size_t(i)] = edit;
    }
    for (int group = 0; group < 2; ++group) {
        const int top = group * 4;
        grid->addWidget(group == 0 ? Label1 : Label2, top, 0, 1, 3);
        for (int r = 0; r < 3; ++r) {
            auto* label = new QLabel(QString::fromUtf8(rows[r]), this);
            label->setObjectName(QStringLiteral("Label%1").arg(3 + group * 3 + r));
            grid->addWidget(label, top + 1 + r, 0);
            // The boxes run P1 x, y to P3 x, y and then Q1 to Q3, so group 1 with r 2 takes
            // indexes 10 and 11, named Edit11 and Edit12.
            grid->addWidget(Edits[std::size_t(group * 6 + 2 * r)], top + 1 + r, 1);
            grid->addWidget(Edits[std::size_t(group * 6 + 2 * r + 1)], top + 1 + r, 2);
        }
    }
    Button1 = new QPushButton(QStringLiteral("自動計算"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("キャンセル"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    BitBtn1 = new QPushButton(QStringLiteral("リセット"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    grid->addWidget(Button1, 1, 3);
    grid->addWidget(Button2, 2, 3);
    grid->addWidget(BitBtn1, 3, 3);
    Button1->setEnabled(false);

    connect(Button1, &QPushButton::clicked, this, &TfrmAutoAjust::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmAutoAjust::Button2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmAutoAjust::BitBtn1Click);
}

void TfrmAutoAjust::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TfrmAutoAjust::keyPressEvent(QKeyEvent* event)
{
    // Escape goes through Button2Click because QDialog would only reject the dialog, and
    // OnAjustEnd would not run.
    if (event->key() == Qt::Key_Escape) {
        Button2Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmAutoAjust::FormShow()
{
    Button1->setEnabled(false);
    BitBtn1->setEnabled(true);
    for (QLineEdit* edit : Edits)
        edit->setText(QStringLiteral("0"));
    TranslateForm(objectName());
}

void TfrmAutoAjust::SetGridPoint(int index, const QPoint& point)
{
    if (index < 0 || index > 2)
        return;
    Edits[std::size_t(2 * index)]->setText(QString::number(point.x()));
    Edits[std::size_t(2 * index + 1)]->setText(QString::number(point.y()));
}

void TfrmAutoAjust::SetPicturePoint(int index, const QPoint& point)
{
    if (index < 0 || index > 2)
        return;
    Edits[std::size_t(6 + 2 * index)]->setText(QString::number(point.x()));
    Edits[std::size_t(6 + 2 * index + 1)]->setText(QString::number(point.y()));
    // Picks come in the order grid 1 to 3, then picture 1 to 3, so the third picture point means
    // that the six are complete.
    if (index == 2)
        Button1->setEnabled(true);
}

void TfrmAutoAjust::Button1Click()
{
    for (std::size_t i = 0; i < 3; ++i) {
        P[i] = QPointF(Edits[2 * i]->text().toDouble(), Edits[2 * i + 1]->text().toDouble());
        Q[i] = QPointF(Edits[6 + 2 * i]->text().toDouble(),
                       Edits[6 + 2 * i + 1]->text().toDouble());
    }
    // Both pairs take their full direction, so a pair picked right to left turns alike.
    aP = degreesOf(P[0], P[1]);
    aQ = degreesOf(Q[0], Q[1]);
    P1P2 = lengthOf(P[0], P[1]);
    P2P3 = lengthOf(P[1], P[2]);
    Q1Q2 = lengthOf(Q[0], Q[1]);
    Q2Q3 = lengthOf(Q[1], Q[2]);
    // Result is set before the callback, since the receiver reads it to decide whether to use the
    // values.
    Result = QDialog::Accepted;
    if (OnAjustEnd)
        OnAjustEnd(this);
    close();
}

void TfrmAutoAjust::Button2Click()
{
    Result = QDialog::Rejected;
    if (OnAjustEnd)
        OnAjustEnd(this);
    close();
}

void TfrmAutoAjust::BitBtn1Click()
{
    // Clearing the boxes is not enough: the receiver of OnAjustStart also has to set its pick
    // count back, or the next click would go on at the old index.
    FormShow();
    if (OnAjustStart)
        OnAjustStart(this);
}
