/*
 * Records QPainter drawing into a TMetafile instead of pixels. Painter calls reach the device's
 * engine, which maps coordinates to device pixels with the current transform, reads pen, brush or
 * font, and appends a Record. Paths, polygons and lines meet in record(), which settles pen and
 * brush; points, texts and images append their records directly. The canvas supplies what the
 * painter state lacks, the hatch style and the Japanese flag. Reset belongs before painting, since
 * it sets the size that metric reports and empties the record list.
 */
#include "TMetafileDevice.h"

#include "PlotCanvas.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDpi = 96;

class RecordingEngine : public QPaintEngine {
public:
    // AllFeatures tells QPainter to emulate nothing, so transforms and brushes arrive unresolved
    // and the methods here have to apply them.
    explicit RecordingEngine(TMetafileDevice& device)
        : QPaintEngine(QPaintEngine::AllFeatures), m_device(device)
    {
    }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    // Keeps only the address of the painter's state, so the accessors below read the values
    // current at each draw call.
    void updateState(const QPaintEngineState& state) override { m_state = &state; }

    void drawPath(const QPainterPath& path) override
    {
        const QTransform t = transform();
        const QList<QPolygonF> parts = path.toSubpathPolygons(t);
        // A path that does not come back to its start is a line, not an outline.
        const bool closed = std::all_of(parts.begin(), parts.end(), [](const QPolygonF& p) {
            return p.size() > 2 && p.isClosed();
        });
        // A path with a brush counts as closed even when it is open, because record() keeps a
        // brush only on closed shapes.
        record({parts.begin(), parts.end()}, closed || brush().style() != Qt::NoBrush,
               path.fillRule() == Qt::OddEvenFill);
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i)
            polygon << points[i];
        polygon = transform().map(polygon);
        record({polygon}, mode != PolylineMode, mode != WindingMode);
    }

    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override
    {
        std::vector<QPointF> real(points, points + count);
        drawPolygon(real.data(), count, mode);
    }

    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QPolygonF line = transform().map(QPolygonF{lines[i].p1(), lines[i].p2()});
            record({line}, false, true);
        }
    }

    void drawLines(const QLine* lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QLineF line(lines[i]);
            drawLines(&line, 1);
        }
    }

    void drawPoints(const QPointF* points, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QPointF p = transform().map(points[i]);
            TMetafile::Record r;
            // The one-pixel square is made after mapping and filled in the pen colour, so a scaled
            // painter moves the point without enlarging it.
            r.polygons = {QPolygonF(QRectF(p.x(), p.y(), 1, 1))};
            r.hasBrush = true;
            r.brushColor = pen().color();
            m_device.Metafile().Records.push_back(r);
        }
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QTransform t = transform();
        TMetafile::Record r;
        r.kind = TMetafile::Record::Text;
        r.text = item.text();
        r.origin = t.map(p);
        // Qt's angle grows clockwise with y downward, the record's counter-clockwise: after
        // rotate(-90), m11 is 0 and m12 is -1, so atan2 yields -90 degrees and the record gets 90.
        r.angle = -std::atan2(t.m12(), t.m11()) * 180.0 / M_PI;
        const QFont font = item.font();
        r.family = font.family();
        const double scale = std::hypot(t.m11(), t.m12());
        // pixelSize is -1 for a font set in points: 12 pt give 16 pixels at 96 dpi, and 32 under a
        // scale of 2.
        const double pixels = font.pixelSize() > 0 ? font.pixelSize()
                                                   : font.pointSizeF() * kDpi / 72.0;
        r.pixelHeight = std::max(1, int(std::lround(pixels * scale)));
        r.bold = font.bold();
        r.italic = font.italic();
        r.underline = font.underline();
        r.strikeOut = font.strikeOut();
        r.penColor = pen().color();
        r.hasPen = true;
        const TPlotCanvas* canvas = m_device.Canvas();
        r.japanese = canvas ? canvas->Japanese : false;
        m_device.Metafile().Records.push_back(r);
    }

    void drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags) override
    {
        TMetafile::Record r;
        r.kind = TMetafile::Record::Image;
        r.image = image.copy(source.toAlignedRect());
        // Pictures are recorded without an angle, so the target is the upright rectangle around
        // the mapped one.
        r.target = transform().mapRect(rect);
        m_device.Metafile().Records.push_back(r);
    }

    void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override
    {
        drawImage(rect, pixmap.toImage(), source, Qt::AutoColor);
    }

private:
    QTransform transform() const { return m_state ? m_state->transform() : QTransform(); }
    QPen pen() const { return m_state ? m_state->pen() : QPen(); }
    QBrush brush() const { return m_state ? m_state->brush() : QBrush(); }

    void record(const std::vector<QPolygonF>& polygons, bool closed, bool oddEven)
    {
        if (polygons.empty())
            return;
        TMetafile::Record r;
        r.polygons = polygons;
        r.closed = closed;
        r.oddEven = oddEven;
        const QPen p = pen();
        r.hasPen = p.style() != Qt::NoPen && p.brush().style() != Qt::NoBrush;
        r.penColor = p.color();
        // A cosmetic pen has width 0 and is recorded as 1.
        r.penWidth = std::max(1, int(std::lround(p.widthF())));
        const QBrush b = brush();
        r.hasBrush = closed && b.style() != Qt::NoBrush;
        r.brushColor = b.color();
        if (b.style() == Qt::TexturePattern) {
            // The canvas knows what the texture stands for: a hatch or a pattern cell.
            const TPlotCanvas* canvas = m_device.Canvas();
            // A hatch is kept as its style number, which the metafile writers look up. Any other
            // texture is kept as a tile, with its first pixel as the plain colour for writers that
            // do not use tiles.
            if (canvas && canvas->BrushBitmap.isNull() && canvas->BrushStyle >= 2) {
                r.hatch = canvas->BrushStyle;
                r.brushColor = canvas->BrushColor;
            } else {
                r.tile = b.textureImage();
                r.brushColor = r.tile.isNull() ? b.color() : QColor(r.tile.pixel(0, 0));
            }
        }
        // A shape with neither outline nor filling would draw nothing, so it is dropped.
        if (!r.hasPen && !r.hasBrush)
            return;
        m_device.Metafile().Records.push_back(r);
    }

    TMetafileDevice& m_device;
    const QPaintEngineState* m_state = nullptr;
};

} // namespace

TMetafileDevice::TMetafileDevice() : m_engine(std::make_unique<RecordingEngine>(*this)) {}

// Defined here, where QPaintEngine is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
TMetafileDevice::~TMetafileDevice() = default;

// Drops the old records but keeps the canvas pointer and the engine, whose reference to this
// device stays valid.
void TMetafileDevice::Reset(const QSize& size)
{
    m_metafile = TMetafile();
    m_metafile.Size = size;
}

QPaintEngine* TMetafileDevice::paintEngine() const
{
    return m_engine.get();
}

int TMetafileDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return m_metafile.Size.width();
    case PdmHeight: return m_metafile.Size.height();
    // Whole millimetres, rounded down: 960 pixels at 96 dpi give 254.
    case PdmWidthMM: return m_metafile.Size.width() * 254 / (kDpi * 10);
    case PdmHeightMM: return m_metafile.Size.height() * 254 / (kDpi * 10);
    case PdmNumColors: return 0x7fffffff;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return kDpi;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    default: return QPaintDevice::metric(metric);
    }
}
