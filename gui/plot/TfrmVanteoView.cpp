// The viewer window's scrolling, dragging, wheel and resizing.
#include "TfrmVanteo.h"

#include "ImageSurface.h"
#include "PlotFormat.h"

#include <QFrame>
#include <QScrollBar>

namespace {

// Fits one bar to an image extent against the panel's extent.
void adjustBar(QScrollBar* bar, int panelExtent, int imageExtent, int shownExtent)
{
    if (panelExtent < imageExtent) {
        // The old value and range are read before setMaximum, which may clamp the value.
        const int p = bar->value();
        const int m = bar->maximum();
        // The 16 leaves 8 pixels at both ends: an image of 500 in a panel of 300 gets 216, and at
        // that value its end lies at 8 - 216 + 500 = 292.
        const int maximum = imageExtent - panelExtent + 16;
        bar->setMaximum(maximum);
        // The relative position is kept: 50 of 100 becomes 108 of 216. A bar that had no range
        // starts at 0.
        bar->setValue(m > 0 ? PlotFormat::RoundHalfEven(double(maximum) * p / m) : 0);
        bar->setEnabled(true);
    } else if (shownExtent < panelExtent) {
        bar->setValue(0);
        bar->setEnabled(false);
    }
}

void moveWithin(QScrollBar* bar, int value)
{
    // A step past either end is dropped whole, not clamped: at 95 of 100 a step of 10 leaves 95.
    if (bar->isEnabled() && value >= bar->minimum() && value <= bar->maximum())
        bar->setValue(value);
}

} // namespace

void TfrmVanteo::AdjustScrollBars(int imageWidth, int imageHeight)
{
    adjustBar(verScrollBar, Panel2->height(), imageHeight, Image1->height());
    adjustBar(holScrollBar, Panel2->width(), imageWidth, Image1->width());
}

void TfrmVanteo::verScrollBarChange()
{
    Image1->move(Image1->x(), 8 - verScrollBar->value());
}

void TfrmVanteo::holScrollBarChange()
{
    Image1->move(8 - holScrollBar->value(), Image1->y());
}

void TfrmVanteo::MouseWheelHandler(int delta)
{
    if (!verScrollBar->isEnabled())
        return;
    // Here a step past the end stops at the end, because setValue clamps.
    verScrollBar->setValue(verScrollBar->value() + (delta > 0 ? -10 : 10));
}

void TfrmVanteo::ImageMouseDown(int x, int y)
{
    m_dragging = true;
    m_dragX = x;
    m_dragY = y;
}

void TfrmVanteo::ImageMouseMove(int x, int y)
{
    if (!m_dragging)
        return;
    // The press point stays fixed during the drag: pressed at 120 and moved to 100, the bar goes
    // up by 20.
    moveWithin(holScrollBar, holScrollBar->value() + (m_dragX - x));
    moveWithin(verScrollBar, verScrollBar->value() + (m_dragY - y));
}

void TfrmVanteo::ImageMouseUp()
{
    m_dragging = false;
}

void TfrmVanteo::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TfrmVanteo::FormResize()
{
    if (isMinimized())
        return;
    // The panel is sized first, as both bars and AdjustScrollBars take their measures from it.
    Panel2->setGeometry(0, 0, width() - 27, height() - 99);
    holScrollBar->setGeometry(0, Panel2->height() + 2, Panel2->width(),
                              holScrollBar->sizeHint().height());
    verScrollBar->setGeometry(Panel2->width() + 1, 0, verScrollBar->sizeHint().width(),
                              Panel2->height());
    AdjustScrollBars(Image1->width(), Image1->height());
}
