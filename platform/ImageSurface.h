#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

// The "image with a canvas" of every window: a widget that owns a QImage and paints it at its
// top-left corner (or stretched to the widget). Callers draw on image() with a QPainter and call
// update(). A transparent surface leaves the pixels of its transparent colour unpainted, so the
// surfaces stacked beneath show through; a surface disabled for the mouse passes its events down.
// Mouse positions are reported in image pixels.
class ImageSurface : public QWidget {
    Q_OBJECT
public:
    explicit ImageSurface(QWidget* parent = nullptr);

    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }
    // A new picture of the given size, filled with the colour.
    void setImageSize(int width, int height, const QColor& fill = Qt::white);
    void setImage(const QImage& image);
    void fill(const QColor& colour = Qt::white);

    // With automatic colour the transparent colour is the bottom-left pixel of the picture.
    void setTransparent(bool on);
    bool isTransparent() const { return m_transparent; }
    void setTransparentColor(const QColor& colour);
    void setAutomaticTransparentColor();
    QColor transparentColor() const;

    void setStretch(bool on);
    bool isStretched() const { return m_stretch; }
    void setMouseEnabled(bool on);

    // The picture as it is shown: transparent pixels have alpha 0.
    QImage shownImage() const;
    QSize sizeHint() const override;

signals:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void clicked();
    void doubleClicked();
    void wheel(int delta, Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QPoint toImage(const QPointF& widgetPos) const;
    const QPixmap& shownPixmap() const;

    QImage m_image;
    bool m_transparent = false;
    bool m_autoColour = true;
    QColor m_transparentColour = Qt::white;
    bool m_stretch = false;
    bool m_pressedInside = false;
    mutable QPixmap m_cache;
    mutable qint64 m_cacheKey = -1;
    mutable QRgb m_cacheColour = 0;
};
