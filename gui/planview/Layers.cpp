/*
 * Keeps annotation shapes in layers and passes drawing, moving and rescaling down from the list to
 * each layer and on to its shapes. A layer enters the list when it is constructed and leaves it
 * when it is destroyed, so the list has to outlive its layers. Moving and rescaling change the
 * shapes only; Redraw is what brings the result into the image.
 */
#include "Layers.h"

#include "ImageSurface.h"

#include <algorithm>

TLay::TLay(TLays& lays, ImageSurface* canvas)
    : Number(lays.NextNumber()), Canvas(canvas), m_owner(&lays)
{
    lays.Append(this);
}

TLay::~TLay()
{
    // The shapes go first, while the layer that each of them points back to is still whole.
    Clear();
    m_owner->Detach(this);
}

int TLay::IndexOf(const TShapes* shape) const
{
    for (std::size_t i = 0; i < m_shapes.size(); ++i)
        if (m_shapes[i].get() == shape)
            return int(i);
    return -1;
}

// Erasing the owning pointer destroys the shape, so the caller's pointer dangles afterwards. A
// shape of another layer is left alone.
void TLay::Remove(TShapes* shape)
{
    const int index = IndexOf(shape);
    if (index >= 0)
        m_shapes.erase(m_shapes.begin() + index);
}

void TLay::Clear() { m_shapes.clear(); }

void TLay::Draw(QPainter& canvas)
{
    for (const auto& shape : m_shapes)
        if (!shape->Hidden)
            shape->Draw(canvas);
}

void TLay::MoveAll(const QPoint& from, const QPoint& to)
{
    for (const auto& shape : m_shapes)
        shape->MoveBy(from, to);
}

void TLay::RescaleAll(const QPoint& point, double factor)
{
    for (const auto& shape : m_shapes)
        shape->Rescale(point, factor);
}

TLays::TLays(ImageSurface* image, const ShapeView* view) : Canvas(image), View(view) {}

TLays::~TLays() = default;

void TLays::Detach(TLay* layer)
{
    m_layers.erase(std::remove(m_layers.begin(), m_layers.end(), layer), m_layers.end());
}

void TLays::Redraw()
{
    if (!Canvas || Canvas->image().isNull())
        return;
    QPainter painter(&Canvas->image());
    painter.fillRect(Canvas->image().rect(), Qt::white);
    // Text cells are filled with the painter's current brush, which starts out white here.
    painter.setBrush(Qt::white);
    for (TLay* layer : m_layers)
        layer->Draw(painter);
    painter.end();
    Canvas->update();
}

void TLays::RescaleAll(double factor) { RescaleAll(QPoint(0, 0), factor); }

void TLays::MoveAll(const TExtPoint& from, const TExtPoint& to)
{
    // The plan moves its layers only when the whole view is panned.
    ViewPanning = true;
    // The casts cut toward zero: a drag from 10.7 to 12.2 moves the shapes by 2 pixels.
    MoveAll(QPoint(int(from.X), int(from.Y)), QPoint(int(to.X), int(to.Y)));
    ViewPanning = false;
}

void TLays::MoveAll(const QPoint& from, const QPoint& to)
{
    for (TLay* layer : m_layers)
        layer->MoveAll(from, to);
}

void TLays::RescaleAll(const QPoint& point, double factor)
{
    for (TLay* layer : m_layers)
        layer->RescaleAll(point, factor);
}
