/*
 * Paints four fixed pictures with QPainter primitives and hands them out by name from a cache. The
 * first lookup paints all four and stores them in a function-local map; later lookups only search
 * that map. Each painting function starts from the same kind of white canvas, lays its shapes down
 * from back to front and returns the image by value.
 */
#include "SymbolPictures.h"

#include <QPainter>
#include <QPainterPath>

#include <map>

namespace {

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A QImage made from a size starts with uninitialised pixels, so the fill has to come before
    // any painting.
    image.fill(Qt::white);
    return image;
}

QImage tree()
{
    QImage image = blank(300, 300);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 70, 30));
    p.drawRect(135, 190, 30, 95);
    p.setBrush(QColor(40, 130, 50));
    p.drawEllipse(QPoint(150, 120), 95, 95);
    p.setBrush(QColor(60, 160, 70));
    p.drawEllipse(QPoint(115, 100), 45, 45);
    p.drawEllipse(QPoint(185, 95), 40, 40);
    return image;
}

QImage bridge()
{
    QImage image = blank(300, 300);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 130, 200));
    p.drawRect(10, 200, 280, 80);
    p.setBrush(QColor(90, 90, 90));
    p.drawRect(10, 130, 280, 25);
    for (int x : {40, 140, 240})
        p.drawRect(x, 155, 20, 110);
    p.setPen(QPen(QColor(60, 60, 60), 6));
    p.drawLine(10, 100, 290, 100);
    for (int x = 20; x <= 280; x += 40)
        p.drawLine(x, 100, x, 130);
    return image;
}

QImage dam()
{
    QImage image = blank(300, 300);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 130, 200));
    p.drawRect(10, 90, 120, 190);
    p.drawRect(170, 220, 120, 60);
    p.setBrush(QColor(150, 150, 150));
    QPainterPath wall;
    wall.moveTo(120, 60);
    wall.lineTo(160, 60);
    wall.lineTo(230, 280);
    wall.lineTo(120, 280);
    wall.closeSubpath();
    p.drawPath(wall);
    p.setPen(QPen(QColor(90, 90, 90), 4));
    // The right end of each joint follows the sloping face, which runs 70 across over 220 down
    // from (160, 60). At y = 100 that is 160 + 40 * 70 / 220 = 172 in integer arithmetic.
    for (int y = 100; y < 280; y += 40)
        p.drawLine(120, y, 160 + (y - 60) * 70 / 220, y);
    return image;
}

QImage house()
{
    QImage image = blank(339, 374);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 40, 30), 4));
    p.setBrush(QColor(190, 60, 50));
    const QPoint roof[] = {QPoint(20, 170), QPoint(169, 30), QPoint(319, 170)};
    p.drawPolygon(roof, 3);
    p.setBrush(QColor(235, 215, 170));
    p.drawRect(50, 170, 239, 190);
    p.setBrush(QColor(120, 80, 40));
    p.drawRect(140, 250, 60, 110);
    p.setBrush(QColor(150, 200, 240));
    p.drawRect(70, 200, 50, 45);
    p.drawRect(220, 200, 50, 45);
    return image;
}

}  // namespace

const QImage& SymbolPicture(const QString& name)
{
    static std::map<QString, QImage> pictures;
    // Static because the function returns a reference, which must outlive the call for an unknown
    // name too.
    static const QImage none;
    if (pictures.empty()) {
        pictures.emplace(QStringLiteral("TREE"), tree());
        pictures.emplace(QStringLiteral("BRIDGE"), bridge());
        pictures.emplace(QStringLiteral("DAM"), dam());
        pictures.emplace(QStringLiteral("HOUSE"), house());
    }
    const auto found = pictures.find(name);
    return found == pictures.end() ? none : found->second;
}
