#pragma once

#include "PlanLayers.h"
#include "Shapes.h"

#include <memory>
#include <vector>

class ImageSurface;
class TLays;

// A layer of annotation shapes: owns its shapes, in drawing order, and draws them on its
// image. Its number is written into the annotation files.
class TLay {
public:
    TLay(TLays& lays, ImageSurface* canvas);
    ~TLay();
    TLay(const TLay&) = delete;
    TLay& operator=(const TLay&) = delete;

    int32_t Number;
    ImageSurface* Canvas;
    TLays& Owner() const { return *m_owner; }

    // A new shape of the class, appended to the layer.
    template <class Shape>
    Shape* Add(int32_t id)
    {
        auto shape = std::make_unique<Shape>(*this, id);
        Shape* raw = shape.get();
        m_shapes.push_back(std::move(shape));
        return raw;
    }
    int Count() const { return int(m_shapes.size()); }
    TShapes* Items(int index) const { return m_shapes[std::size_t(index)].get(); }
    int IndexOf(const TShapes* shape) const;
    // Frees the shape.
    void Remove(TShapes* shape);
    void Clear();

    void Draw(QPainter& canvas);
    void MoveAll(const QPoint& from, const QPoint& to);
    void RescaleAll(const QPoint& point, double factor);

private:
    TLays* m_owner;
    std::vector<std::unique_ptr<TShapes>> m_shapes;
};

// The layers drawn on one image, in list order; it does not own them. The plan view rescales,
// moves and redraws them through PlanLayers.
class TLays : public PlanLayers {
public:
    explicit TLays(ImageSurface* image, const ShapeView* view = nullptr);
    ~TLays() override;

    ImageSurface* Canvas;
    const ShapeView* View;
    double ViewScale = 1.0;

    int NextNumber() { return m_nextNumber++; }
    int LayerCount() const override { return int(m_layers.size()); }
    TLay* Layer(int index) const { return m_layers[std::size_t(index)]; }
    void Append(TLay* layer) { m_layers.push_back(layer); }
    void Detach(TLay* layer);

    void Redraw() override;
    void RescaleAll(double factor) override;
    void MoveAll(const TExtPoint& from, const TExtPoint& to) override;
    void SetViewScale(double scale) override { ViewScale = scale; }

    void MoveAll(const QPoint& from, const QPoint& to);
    void RescaleAll(const QPoint& point, double factor);

private:
    std::vector<TLay*> m_layers;
    int m_nextNumber = 0;
};
