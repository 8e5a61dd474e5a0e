/*
 * Draws thin one-colour strokes, writing straight into the image's memory where the target allows
 * it and through the painter otherwise. The choice is made once, in the constructor, so the
 * painter's device, transform and clipping have to stay as they were while the object is in use.
 */
#include "PixelInk.h"

#include <QImage>
#include <QPainter>

#include <cstdlib>

PixelInk::PixelInk(QPainter& painter, const QColor& colour)
    : m_painter(painter), m_rgb(colour.rgb())
{
    QPaintDevice* device = painter.device();
    if (device && device->devType() == QInternal::Image && painter.worldTransform().isIdentity() &&
        !painter.hasClipping()) {
        auto* image = static_cast<QImage*>(device);
        const QImage::Format f = image->format();
        if (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32)
            m_image = image;
    }
    m_painter.setPen(QPen(colour, 1));
}

void PixelInk::dot(const QPoint& p)
{
    if (!m_image) {
        m_painter.drawPoint(p);
        return;
    }
    // Pixels outside the image are dropped here, so line and chain may run past its edges.
    if (p.x() >= 0 && p.y() >= 0 && p.x() < m_image->width() && p.y() < m_image->height())
        reinterpret_cast<QRgb*>(m_image->scanLine(p.y()))[p.x()] = m_rgb;
}

void PixelInk::line(const QPoint& a, const QPoint& b)
{
    if (!m_image) {
        m_painter.drawLine(a, b);
        return;
    }
    // Bresenham: one pixel per step along the longer axis.
    const int dx = std::abs(b.x() - a.x()), dy = -std::abs(b.y() - a.y());
    // From (0, 0) to (3, 1) the error starts at 2 and the dots are (0, 0), (1, 0), (2, 1), (3, 1).
    const int sx = a.x() < b.x() ? 1 : -1, sy = a.y() < b.y() ? 1 : -1;
    int x = a.x(), y = a.y(), error = dx + dy;
    while (true) {
        dot(QPoint(x, y));
        if (x == b.x() && y == b.y())
            return;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void PixelInk::chain(const QPoint* points, int count)
{
    for (int k = 0; k < count; ++k) {
        // The first point is inked unconditionally, so a chain of equal points still leaves one
        // dot.
        if (k == 0) {
            dot(points[0]);
            continue;
        }
        const QPoint d = points[k] - points[k - 1];
        if (d.isNull())
            continue;
        if (std::abs(d.x()) > 1 || std::abs(d.y()) > 1)
            line(points[k - 1], points[k]);
        else
            dot(points[k]);
    }
}
