/*
 * Keeps a line's end points in parent coordinates and derives the widget's own geometry from them.
 * Changes to points or pen end in StyleChanged, which fits the bounds before it asks for a
 * repaint; painting then subtracts the widget's position.
 */
#include "TMarkerLine.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

TMarkerLine::TMarkerLine(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(65, 65);
    m_x1 = x();
    m_y1 = y();
    m_x2 = x() + width();
    m_y2 = y() + height();
}

void TMarkerLine::SetX1(int v)
{
    m_x1 = v;
    StyleChanged();
}

void TMarkerLine::SetY1(int v)
{
    m_y1 = v;
    StyleChanged();
}

void TMarkerLine::SetX2(int v)
{
    m_x2 = v;
    StyleChanged();
}

void TMarkerLine::SetY2(int v)
{
    m_y2 = v;
    StyleChanged();
}

void TMarkerLine::SetPen(const QPen& pen)
{
    m_pen = pen;
    StyleChanged();
}

void TMarkerLine::SetLocate(QPoint p1, QPoint p2)
{
    m_x1 = p1.x();
    m_y1 = p1.y();
    m_x2 = p2.x();
    m_y2 = p2.y();
    StyleChanged();
}

void TMarkerLine::StyleChanged()
{
    AdjustBounds();
    update();
}

void TMarkerLine::AdjustBounds()
{
    const int w = m_pen.width();
    // Ends (10, 50) and (40, 20) with w = 1 give x 9, y 19 and 32 by 32 pixels.
    const QRect bounds(std::min(m_x1, m_x2) - w, std::min(m_y1, m_y2) - w,
                       std::abs(m_x2 - m_x1) + 2 * w, std::abs(m_y2 - m_y1) + 2 * w);
    if (bounds != geometry())
        setGeometry(bounds);
}

void TMarkerLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(m_pen);
    p.drawLine(m_x1 - x(), m_y1 - y(), m_x2 - x(), m_y2 - y());
}
