#pragma once

#include <QPen>
#include <QPoint>
#include <QWidget>

// A straight line between two end points given in its parent's coordinates; the control sizes
// itself around the line (pen width on every side) and lets the mouse through. The bird's-eye
// view's section markers.
class TMarkerLine : public QWidget {
    Q_OBJECT
public:
    explicit TMarkerLine(QWidget* parent = nullptr);

    int X1() const { return m_x1; }
    int Y1() const { return m_y1; }
    int X2() const { return m_x2; }
    int Y2() const { return m_y2; }
    void SetX1(int v);
    void SetY1(int v);
    void SetX2(int v);
    void SetY2(int v);
    const QPen& Pen() const { return m_pen; }
    void SetPen(const QPen& pen);
    // Both end points at once: one repaint.
    void SetLocate(QPoint p1, QPoint p2);
    void StyleChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void AdjustBounds();

    int m_x1 = 0, m_y1 = 0, m_x2 = 65, m_y2 = 65;
    QPen m_pen{Qt::black, 1};
};
