#pragma once

#include "TExtPoint.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPoint>
#include <QString>

#include <array>
#include <cstdint>

class TLay;

// The shapes of an annotation layer: lines, circles, texts, rectangles, arrows, picture symbols
// and five-point polygons. Each keeps its screen pixels (for drawing and hit tests) and its
// world points (to follow zoom and pan, and for the display tools). A shape belongs to exactly
// one layer, which owns it.

// The plan transform as the shapes see it. Null for layers without a plan (chart windows).
class ShapeView {
public:
    virtual ~ShapeView() = default;
    // World point of a screen pixel, read through the view's current zoom step.
    virtual TExtPoint ScreenToWorld(const TExtPoint& pixel) const = 0;
    // Pixel of a world point rounded to the nearest (ties to even).
    virtual QPoint WorldToScreen(const TExtPoint& world) const = 0;
    // Pixel of a world point truncated toward zero.
    virtual QPoint ScreenPoint(const TExtPoint& world) const = 0;
};

// Set while the whole view is panned: moves then change screen points only.
extern bool ViewPanning;

// Raster operations of the pen, by their codes.
enum : uint8_t { pmCopy = 4, pmNotXor = 15 };

enum class ShapeKind : uint8_t {
    Line = 0,
    Circle = 1,
    Content = 2,
    Rectangle = 3,
    Arrow = 6,
    Symbol = 9,
    PolyRect = 10,
};

class TShapes {
public:
    TShapes(TLay& layer, int32_t id, ShapeKind kind);
    virtual ~TShapes();
    TShapes(const TShapes&) = delete;
    TShapes& operator=(const TShapes&) = delete;

    ShapeKind Kind;
    QPoint P1, P2;
    TExtPoint WorldP1, WorldP2;
    int32_t ID;
    uint8_t PenMode = pmNotXor;
    QColor Color = Qt::black;
    int32_t Width = 1;
    bool Hidden = false;
    bool Selected = false;

    TLay& Layer() const { return *m_layer; }

    virtual void Draw(QPainter& canvas);
    virtual void MoveBy(const QPoint& from, const QPoint& to);
    // Frees the shape; it leaves its layer.
    void Release();
    virtual void Rescale(const QPoint& point, double factor);
    virtual void Rotate(const QPoint& from, const QPoint& to);
    // Brings the rotation state (lengths, radii, centre) up to date from the screen points.
    virtual void UpdateRotationState() {}

protected:
    const ShapeView* View() const;
    TExtPoint ToWorld(const QPoint& pixel) const;
    QPoint ToScreen(const TExtPoint& world) const;
    void setPen(QPainter& canvas, const QColor& colour, int width) const;

private:
    TLay* m_layer;
};

class TLine : public TShapes {
public:
    TLine(TLay& layer, int32_t id);
    double Length = 0;   // pixel length kept through a rotation

    void Draw(QPainter& canvas) override;
    void MoveBy(const QPoint& from, const QPoint& to) override;
    void Rescale(const QPoint& point, double factor) override;
    void Rotate(const QPoint& from, const QPoint& to) override;
    void UpdateRotationState() override;

protected:
    TLine(TLay& layer, int32_t id, ShapeKind kind);
    void drawShaft(QPainter& canvas);
};

class TArrow : public TLine {
public:
    TArrow(TLay& layer, int32_t id);
    QPoint HeadLeft, HeadRight;   // base corners of the head as last drawn

    void Draw(QPainter& canvas) override;
    // The head's corners for the shaft as it stands.
    void UpdateHead();
    // Where the head meets the shaft.
    QPoint HeadBase() const;
};

class TCircle : public TShapes {
public:
    TCircle(TLay& layer, int32_t id);
    QColor BrushColor = Qt::white;
    Qt::BrushStyle BrushStyle = Qt::SolidPattern;
    int32_t Radius = 0;      // [px]
    double WorldRadius = 0;  // [world units]

    void UpdateWorldRadius();
    void Draw(QPainter& canvas) override;
    void MoveBy(const QPoint& from, const QPoint& to) override;
    void Rescale(const QPoint& point, double factor) override;
};

class TRectangle : public TShapes {
public:
    TRectangle(TLay& layer, int32_t id);
    QColor BrushColor = Qt::white;
    Qt::BrushStyle BrushStyle = Qt::SolidPattern;

    void Draw(QPainter& canvas) override;
    void MoveBy(const QPoint& from, const QPoint& to) override;
    void Rescale(const QPoint& point, double factor) override;
};

class TContent : public TShapes {
public:
    TContent(TLay& layer, int32_t id);
    QFont Font;
    QString Text;
    double Angle = 0;   // counter-clockwise on the screen [rad]
    std::array<QPoint, 5> Corners{};   // the text's box as last drawn; corner 4 = corner 0

    void Draw(QPainter& canvas) override;
    void MoveBy(const QPoint& from, const QPoint& to) override;
    void Rescale(const QPoint& point, double factor) override;
    void Rotate(const QPoint& from, const QPoint& to) override;
};

class TSymbol : public TShapes {
public:
    TSymbol(TLay& layer, int32_t id);
    double CentreX = 0, CentreY = 0;   // rotation pivot [px]
    std::array<QPoint, 5> Outline{};
    std::array<TExtPoint, 5> WorldOutline{};
    int32_t PictureWidth = 0, PictureHeight = 0;
    double Scale = 1.0;
    double Angle = 0.0;   // clockwise on the screen [rad]
    int32_t Brightness = 0;
    QString SymbolName;
    double Percent = 100.0;

    void Draw(QPainter& canvas) override;
    void MoveBy(const QPoint& from, const QPoint& to) override;
    void Rescale(const QPoint& point, double factor) override;
    void Rotate(const QPoint& from, const QPoint& to) override;
    void UpdateRotationState() override;
    // Outline from P1 and P2, and its world points.
    void SetOutlineFromBox();
    void UpdateWorldOutline();
};

class TPolyRect : public TShapes {
public:
    TPolyRect(TLay& layer, int32_t id);
    std::array<QPoint, 5> Points{};   // point 4 = point 0
    std::array<TExtPoint, 5> WorldPoints{};
    std::array<double, 4> Radii{};    // [1..3]: distance from point 0
    std::array<double, 4> Angles{};   // [1..3]: direction from point 0

    void Draw(QPainter& canvas) override;
    void MoveBy(const QPoint& from, const QPoint& to) override;
    void Rescale(const QPoint& point, double factor) override;
    void Rotate(const QPoint& from, const QPoint& to) override;
    void UpdateRotationState() override;
    void UpdateWorldPoints();
};

// Nearest integer with ties to even, as the shapes round.
int RoundEven(double value);

inline TExtPoint ExtOf(const QPoint& p) { return {(long double)p.x(), (long double)p.y()}; }
