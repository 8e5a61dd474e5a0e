/*
 * Shows a picture in a widget and turns mouse input on it into signals in image coordinates. The
 * setters change the picture or the way it is shown and ask for a repaint; paintEvent then draws a
 * pixmap that shownPixmap keeps until the image or its transparent colour changes. The mouse
 * handlers all pass their position through toImage, which undoes the stretching.
 */
#include "ImageSurface.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

ImageSurface::ImageSurface(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Without tracking, mouseMove would come only while a button is held.
    setMouseTracking(true);
}

void ImageSurface::setImageSize(int width, int height, const QColor& fill)
{
    // Negative sizes count as 0, which gives a null image; painting, sizeHint and toImage each
    // handle that case.
    m_image = QImage(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    m_image.fill(fill);
    updateGeometry();
    update();
}

void ImageSurface::setImage(const QImage& image)
{
    m_image = image.convertToFormat(QImage::Format_RGB32);
    updateGeometry();
    update();
}

void ImageSurface::fill(const QColor& colour)
{
    m_image.fill(colour);
    update();
}

void ImageSurface::setTransparent(bool on)
{
    m_transparent = on;
    update();
}

void ImageSurface::setTransparentColor(const QColor& colour)
{
    m_autoColour = false;
    m_transparentColour = colour;
    update();
}

void ImageSurface::setAutomaticTransparentColor()
{
    m_autoColour = true;
    update();
}

QColor ImageSurface::transparentColor() const
{
    // Read from the picture at each call, so drawing over the bottom-left pixel changes the
    // transparent colour. A null image falls back to the stored colour.
    if (m_autoColour && !m_image.isNull())
        return m_image.pixelColor(0, m_image.height() - 1);
    return m_transparentColour;
}

void ImageSurface::setStretch(bool on)
{
    m_stretch = on;
    update();
}

void ImageSurface::setMouseEnabled(bool on)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, !on);
}

QImage ImageSurface::shownImage() const
{
    QImage shown = m_image.convertToFormat(QImage::Format_ARGB32);
    if (!m_transparent || shown.isNull())
        return shown;
    // Alpha is forced to 0xff on both sides, so only red, green and blue decide a match. Matches
    // must be exact; a nearly equal shade stays visible.
    const QRgb key = transparentColor().rgb() | 0xff000000u;
    for (int y = 0; y < shown.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < shown.width(); ++x)
            if ((row[x] | 0xff000000u) == key)
                row[x] = 0;
    }
    return shown;
}

QSize ImageSurface::sizeHint() const
{
    return m_image.isNull() ? QWidget::sizeHint() : m_image.size();
}

// The shown picture is converted once per change of the image or of its transparent colour.
const QPixmap& ImageSurface::shownPixmap() const
{
    // rgb() sets alpha to 0xff, so a transparent surface never yields the 0 that stands for an
    // opaque one.
    const QRgb colour = m_transparent ? transparentColor().rgb() : 0;
    // cacheKey changes when the image's contents do; the flipped bit also tells the two modes
    // apart.
    const qint64 key = m_image.cacheKey() ^ (m_transparent ? 1 : 0);
    if (key != m_cacheKey || colour != m_cacheColour || m_cache.isNull()) {
        m_cache = QPixmap::fromImage(m_transparent ? shownImage() : m_image);
        m_cacheKey = key;
        m_cacheColour = colour;
    }
    return m_cache;
}

void ImageSurface::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    if (m_stretch)
        painter.drawPixmap(rect(), shownPixmap());
    else
        painter.drawPixmap(0, 0, shownPixmap());
}

QPoint ImageSurface::toImage(const QPointF& widgetPos) const
{
    if (!m_stretch || width() <= 0 || height() <= 0 || m_image.isNull())
        return widgetPos.toPoint();
    // Scales by image size over widget size: with an image 200 wide in a widget 100 wide, x 40
    // becomes 80. Nothing is clamped, so a drag past the widget's edge can report positions
    // outside the image.
    return QPoint(int(widgetPos.x() * m_image.width() / width()),
                  int(widgetPos.y() * m_image.height() / height()));
}

void ImageSurface::mousePressEvent(QMouseEvent* event)
{
    m_pressedInside = true;
    const QPoint p = toImage(event->position());
    emit mouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void ImageSurface::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = toImage(event->position());
    emit mouseMove(event->buttons(), event->modifiers(), p.x(), p.y());
}

void ImageSurface::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = toImage(event->position());
    emit mouseUp(event->button(), event->modifiers(), p.x(), p.y());
    // A click needs both a press on this surface and a release within it; clicked follows mouseUp.
    if (m_pressedInside && rect().contains(event->position().toPoint()))
        emit clicked();
    m_pressedInside = false;
}

void ImageSurface::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends this in place of the second press. It leaves m_pressedInside unset, so the release
    // that follows emits mouseUp but no second clicked.
    const QPoint p = toImage(event->position());
    emit mouseDown(event->button(), event->modifiers(), p.x(), p.y());
    emit doubleClicked();
}

void ImageSurface::wheelEvent(QWheelEvent* event)
{
    const QPoint p = toImage(event->position());
    emit wheel(event->angleDelta().y(), event->modifiers(), p.x(), p.y());
    // An accepted wheel event is not passed on to the parent, which might scroll as well.
    event->accept();
}
