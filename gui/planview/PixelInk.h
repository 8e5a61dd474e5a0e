#pragma once

#include <QColor>
#include <QPoint>

class QImage;
class QPainter;

// One-pixel ink of one colour on a painter: dots, chains of touching pixels and thin straight
// lines. On a plain 32-bit picture without transform or clipping it sets the pixels itself,
// many times faster than the raster engine's per-point drawing; on any other target (a printer,
// a transformed view) the painter draws them.
class PixelInk {
public:
    PixelInk(QPainter& painter, const QColor& colour);

    void dot(const QPoint& p);
    // Both end pixels and those between, one per step along the longer axis.
    void line(const QPoint& a, const QPoint& b);
    // A polyline of pixels: repeats are skipped, touching pixels set, gaps joined by lines.
    void chain(const QPoint* points, int count);

private:
    QPainter& m_painter;
    QImage* m_image = nullptr;
    QRgb m_rgb;
};
