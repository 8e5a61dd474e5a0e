// make_title_pictures [folder]: draws the title-screen pictures of the installation data:
// the cover cover24.jpg (a river reach with its computational grid) and the two entry
// bullets bbblue.jpg (hovered) and bbgrey.jpg.

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>

namespace {

// Centre line of the drawn river: a gentle meander across the picture.
QPointF riverCentre(double t, double width, double height)
{
    // With t from 0 to 1 the sine's argument runs from 0.4 to 5.6, past both peak and trough, so y
    // swings between 0.37 and 0.73 of the height: about 122 to 241 in a picture 330 high.
    return {t * width, height * (0.55 + 0.18 * std::sin(t * 5.2 + 0.4))};
}

// Paints back to front: land, water, grid lines, then the title panel. The river ends at x = 430
// and the panel starts at 440, so the two do not overlap.
QImage cover()
{
    const int w = 760;
    const int h = 330;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient land(0, 0, 0, h);
    land.setColorAt(0, QColor(214, 228, 204));
    land.setColorAt(1, QColor(176, 201, 160));
    p.fillRect(image.rect(), land);

    // The channel between its two banks, then the grid lines along and across it.
    const double halfWidth = 34;
    // Both banks are the centre line shifted straight up and down, not along its normal, so the
    // channel looks narrower where the river runs steeply.
    QPainterPath left, right;
    for (int k = 0; k <= 100; ++k) {
        const double t = k / 100.0;
        const QPointF c = riverCentre(t, 430, h);
        const QPointF a = c + QPointF(0, -halfWidth);
        const QPointF b = c + QPointF(0, halfWidth);
        k == 0 ? left.moveTo(a) : left.lineTo(a);
        k == 0 ? right.moveTo(b) : right.lineTo(b);
    }
    QPainterPath channel = left;
    // The right bank is taken backwards so that the outline goes out along one bank and returns
    // along the other; joined in its own direction, the outline would cross itself.
    channel.connectPath(right.toReversed());
    channel.closeSubpath();
    QLinearGradient water(0, 0, 0, h);
    water.setColorAt(0, QColor(90, 150, 205));
    water.setColorAt(1, QColor(40, 95, 160));
    p.fillPath(channel, water);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1));
    // The lines lie 34 / 2.5 = 13.6 pixels apart, at offsets up to 27.2, so the outermost stay
    // inside the banks at 34.
    for (int j = -2; j <= 2; ++j) {
        QPainterPath line;
        for (int k = 0; k <= 100; ++k) {
            const QPointF c = riverCentre(k / 100.0, 430, h) + QPointF(0, j * halfWidth / 2.5);
            k == 0 ? line.moveTo(c) : line.lineTo(c);
        }
        p.drawPath(line);
    }
    for (int k = 0; k <= 24; ++k) {
        const QPointF c = riverCentre(k / 24.0, 430, h);
        p.drawLine(c + QPointF(0, -halfWidth), c + QPointF(0, halfWidth));
    }

    // The title panel on the right, where the title lines are written.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 215));
    p.drawRoundedRect(QRectF(440, 20, 300, 295), 8, 8);
    QFont title(QStringLiteral("DejaVu Sans"), 34, QFont::Bold);
    p.setFont(title);
    p.setPen(QColor(30, 80, 140));
    p.drawText(QRectF(440, 60, 300, 80), Qt::AlignCenter, QStringLiteral("VekS"));
    p.setPen(QPen(QColor(30, 80, 140), 2));
    p.drawLine(470, 150, 710, 150);
    return image;
}

// The gradient is centred at (7, 7), up and left of the disc's centre (10, 10), which gives the
// look of a lit ball.
QImage bullet(const QColor& colour)
{
    QImage image(20, 20, QImage::Format_RGB32);
    // A new QImage holds undefined pixels and JPEG has no transparency, so the corners around the
    // disc need a colour.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient shade(7, 7, 10);
    shade.setColorAt(0, colour.lighter(160));
    shade.setColorAt(1, colour);
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawEllipse(QRectF(2, 2, 16, 16));
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QStringLiteral(VEKS_PICTURE_DIR);
    // The chain stops at the first picture that cannot be saved; those saved before it stay on
    // disk.
    const bool ok = cover().save(folder + "/cover24.jpg", "JPG", 90)
                    && bullet(QColor(40, 110, 200)).save(folder + "/bbblue.jpg", "JPG", 95)
                    && bullet(QColor(150, 150, 150)).save(folder + "/bbgrey.jpg", "JPG", 95);
    if (!ok) {
        std::fprintf(stderr, "make_title_pictures: cannot write into %s\n",
                     folder.toLocal8Bit().constData());
        return 1;
    }
    std::printf("pictures written into %s\n", folder.toLocal8Bit().constData());
    return 0;
}
