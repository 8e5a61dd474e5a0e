/*
 * Lets the user pick a line width and a colour and previews the resulting line. The two combo
 * boxes hold the state: load sets them, values reads them back, and a change of either ends in
 * ComboBox1Change, which repaints the preview from values. The buttons only end the dialog with
 * Accepted or Rejected, so it is for the caller to read values afterwards.
 */
#include "TfrmWidthColor.h"

#include "ImageSurface.h"
#include "TranslateForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {

// The colours of the colour box, as the system's standard colour list.
const QColor kColours[] = {Qt::black,    QColor(128, 0, 0), QColor(0, 128, 0),
                           QColor(128, 128, 0), QColor(0, 0, 128), QColor(128, 0, 128),
                           QColor(0, 128, 128), QColor(128, 128, 128), QColor(192, 192, 192),
                           Qt::red,      Qt::green,       Qt::yellow,
                           Qt::blue,     Qt::magenta,     Qt::cyan,
                           Qt::white};

// Makes the icon of a colour entry. A one-pixel pen draws a rectangle one pixel wider and higher
// than the size given, so 15 x 11 puts the frame on the last column and row of the 16 x 12 pixmap.
QIcon swatch(const QColor& colour)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.drawRect(0, 0, 15, 11);
    return QIcon(pixmap);
}

}  // namespace

TfrmWidthColor::TfrmWidthColor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWidthColor"));
    setWindowTitle(QStringLiteral("線幅と色の設定"));
    Label1 = new QLabel(QStringLiteral("線幅"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("線色"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The index of an entry is its width minus one; load and values both count on that.
    for (int width = 1; width <= 10; ++width)
        ComboBox1->addItem(QString::number(width));
    ColorBox1 = new QComboBox(this);
    ColorBox1->setObjectName(QStringLiteral("ColorBox1"));
    // The colour itself goes into the item data, where load searches for it and values takes it
    // from; the text is just its name.
    for (const QColor& colour : kColours)
        ColorBox1->addItem(swatch(colour), colour.name(), colour);
    Image1 = new ImageSurface(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setImageSize(121, 21);
    Image1->setFixedSize(121, 21);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("閉じる"), this);
    Button2->setObjectName(QStringLiteral("Button2"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(ComboBox1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(ColorBox1, 1, 1);
    grid->addWidget(Image1, 2, 0, 1, 2, Qt::AlignCenter);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    grid->addLayout(buttons, 3, 0, 1, 2);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TfrmWidthColor::ComboBox1Change);
    connect(ColorBox1, &QComboBox::currentIndexChanged, this, &TfrmWidthColor::ColorBox1Change);
    connect(Button1, &QPushButton::clicked, this, &TfrmWidthColor::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmWidthColor::Button2Click);
}

void TfrmWidthColor::load(const Values& values)
{
    // Keeps the index valid for widths out of range: 0 selects the entry 1, and 25 selects the
    // entry 10.
    ComboBox1->setCurrentIndex(std::clamp(values.Width, 1, 10) - 1);
    int index = ColorBox1->findData(values.Color);
    // A colour that is not in the list gets an entry of its own, so values returns it unchanged.
    // The entry stays, and a later load of the same colour finds it.
    if (index < 0) {
        ColorBox1->addItem(swatch(values.Color), values.Color.name(), values.Color);
        index = ColorBox1->count() - 1;
    }
    ColorBox1->setCurrentIndex(index);
    // Selecting an index that is already current emits no signal, so the preview is painted here
    // in any case.
    ComboBox1Change();
}

TfrmWidthColor::Values TfrmWidthColor::values() const
{
    return {ComboBox1->currentIndex() + 1, ColorBox1->currentData().value<QColor>()};
}

void TfrmWidthColor::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TfrmWidthColor::FormShow()
{
    TranslateForm(objectName());
    ComboBox1Change();
}

void TfrmWidthColor::ColorBox1Change() { ComboBox1Change(); }

void TfrmWidthColor::ComboBox1Change()
{
    QImage& image = Image1->image();
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
    painter.setPen(QPen(values().Color, values().Width));
    // In the 121 x 21 image the line runs along y = 10, so even the widest pen stays clear of the
    // frame's top and bottom.
    painter.drawLine(5, image.height() / 2, image.width() - 5, image.height() / 2);
    painter.end();
    Image1->update();
}

void TfrmWidthColor::Button1Click() { done(QDialog::Accepted); }

void TfrmWidthColor::Button2Click() { done(QDialog::Rejected); }
