/*
 * Draws lines, polygons, paths, text and images with the QPainter that the source returns, fetched
 * again for each operation. The public fields hold the drawing state, and a drawing that needs a
 * pen or brush sets it on the painter first. Text passes through two caches: shaped() keeps the
 * last laid-out text and madeFont() a few fonts with their metrics. Both return references into
 * mutable members, which a later call may overwrite. Without a painter nothing is drawn, yet
 * LineTo still moves the pen position.
 */
#include "PlotCanvas.h"

#include "PlotFonts.h"
#include "PlotPatterns.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

void TPlotCanvas::preparePen(QPainter& p) const
{
    p.setRenderHint(QPainter::Antialiasing, false);
    // One-pixel lines cover both end points; wider pens end flat at them.
    if (PenWidth <= 1)
        p.setPen(QPen(PenColor, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    else
        p.setPen(QPen(PenColor, PenWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
}

void TPlotCanvas::prepareBrush(QPainter& p) const
{
    // Anchors the tiles of bitmap and hatch brushes at the origin, so neighbouring shapes continue
    // one pattern.
    p.setBrushOrigin(0, 0);
    // A brush bitmap takes precedence over BrushStyle.
    if (!BrushBitmap.isNull()) {
        p.setBrush(QBrush(BrushBitmap));
    } else if (BrushStyle == Solid) {
        p.setBrush(QBrush(BrushColor));
    } else if (BrushStyle == Clear) {
        p.setBrush(Qt::NoBrush);
    } else {
        const QImage cell = PlotPatterns::HatchCell(BrushStyle, BrushColor);
        // A style without a hatch cell falls back to a solid fill.
        if (cell.isNull())
            p.setBrush(QBrush(BrushColor));
        else
            p.setBrush(QBrush(cell));
    }
}

void TPlotCanvas::LineTo(int x, int y)
{
    // A line of no length draws nothing, as zero-length dash elements must not leave dots.
    if (PenPos == QPoint(x, y))
        return;
    if (QPainter* p = Painter()) {
        preparePen(*p);
        p->drawLine(PenPos, QPoint(x, y));
    }
    // Moves even without a painter, so the next line starts where this one should have ended.
    PenPos = QPoint(x, y);
}

void TPlotCanvas::Polygon(const std::vector<QPoint>& points)
{
    QPainter* p = Painter();
    if (!p || points.empty())
        return;
    preparePen(*p);
    prepareBrush(*p);
    // The outline closes from the last point to the first; areas enclosed twice stay unfilled.
    p->drawPolygon(points.data(), int(points.size()), Qt::OddEvenFill);
}

void TPlotCanvas::Polyline(const std::vector<QPoint>& points)
{
    QPainter* p = Painter();
    if (!p || points.empty())
        return;
    // No brush is prepared, as a polyline is not filled. A single point needs its own call because
    // drawPolyline draws nothing for fewer than two.
    preparePen(*p);
    if (points.size() == 1)
        p->drawPoint(points[0]);
    else
        p->drawPolyline(points.data(), int(points.size()));
}

void TPlotCanvas::FillPath(const TPath& path)
{
    QPainter* p = Painter();
    if (!p || path.Count() == 0)
        return;
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(Qt::NoPen);
    prepareBrush(*p);
    QPainterPath qpath = path.ToPainterPath();
    // drawPath fills by the rule stored in the path, so it is set there and not on the painter.
    qpath.setFillRule(Qt::OddEvenFill);
    p->drawPath(qpath);
}

void TPlotCanvas::FillRect(int x1, int y1, int x2, int y2, const QColor& color)
{
    // x2 and y2 are exclusive, while a QRect made from two corners includes both: x1 = 10 and x2 =
    // 20 fill the pixels 10 to 19.
    if (QPainter* p = Painter())
        p->fillRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), color);
}

void TPlotCanvas::DrawImage(int x, int y, const QImage& image)
{
    if (QPainter* p = Painter())
        p->drawImage(QPoint(x, y), image);
}

QRect TPlotCanvas::VisibleRect() const
{
    QPainter* p = Painter();
    if (!p || !p->device())
        return QRect();
    const QRect device(0, 0, p->device()->width(), p->device()->height());
    // Maps the device area back to canvas coordinates. Under a rotation this is the bounding
    // rectangle, so it may be larger than what really shows.
    QRect visible = p->combinedTransform().inverted().mapRect(device);
    // The clip bounds are already in canvas coordinates, hence the intersection after the mapping.
    // Aligning rounds outward and keeps partly covered pixels.
    if (p->hasClipping())
        visible &= p->clipBoundingRect().toAlignedRect();
    return visible.adjusted(-1, -1, 1, 1);
}

QFont TPlotCanvas::Font() const
{
    return PlotFonts::MakeFont(FontFace, FontHeight, Japanese, Bold, Italic, Underline,
                               StrikeOut);
}

TPlotFontSpec TPlotCanvas::FontSpec() const
{
    return {FontFace, FontHeight, Japanese, Bold, Italic, Underline, StrikeOut};
}

// The reference holds only until the next call that makes a font, since erasing and appending move
// the elements.
const TPlotCanvas::MadeFont& TPlotCanvas::madeFont(const TPlotFontSpec& spec) const
{
    constexpr std::size_t kept = 8;
    for (const MadeFont& f : m_fonts)
        if (f.Spec == spec)
            return f;
    // The font made first goes, however recently it was used.
    if (m_fonts.size() == kept)
        m_fonts.erase(m_fonts.begin());
    const QFont font = PlotFonts::MakeFont(spec.Face, spec.Height, spec.Japanese, spec.Bold,
                                           spec.Italic, spec.Underline, spec.StrikeOut);
    const QFontMetricsF metrics(font);
    m_fonts.push_back({spec, font, metrics.ascent(), metrics.descent()});
    return m_fonts.back();
}

// There is one result object: a call with another spec or text changes what earlier references
// show.
const TPlotShapedText& TPlotCanvas::shaped(const TPlotFontSpec& spec, const QString& text) const
{
    if (m_shaped.Width >= 0 && m_shaped.Spec == spec && m_shaped.Text == text)
        return m_shaped;
    const MadeFont& font = madeFont(spec);
    m_shaped.Spec = spec;
    m_shaped.Text = text;
    m_shaped.Font = font.Font;
    m_shaped.Ascent = font.Ascent;
    m_shaped.Descent = font.Descent;
    if (!m_shaped.Layout) {
        m_shaped.Layout = std::make_unique<QTextLayout>();
        // Keeps the layout data after endLayout(), so drawing need not shape the text again.
        m_shaped.Layout->setCacheEnabled(true);
        QTextOption oneLine;
        oneLine.setWrapMode(QTextOption::NoWrap);
        m_shaped.Layout->setTextOption(oneLine);
    }
    QTextLayout& layout = *m_shaped.Layout;
    layout.setText(text);
    layout.setFont(m_shaped.Font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    m_shaped.Width = layout.lineAt(0).horizontalAdvance();
    return m_shaped;
}

QPointF TPlotCanvas::alignOffset(const TPlotShapedText& shaped) const
{
    double dx = 0.0;
    // TA_CENTER (6) contains the bit of TA_RIGHT (2), so the masked value is compared; testing the
    // bit alone would take centred text for right-aligned.
    if ((TextAlign & 6) == TA_CENTER)
        dx = -shaped.Width / 2.0;
    else if ((TextAlign & 6) == TA_RIGHT)
        dx = -shaped.Width;
    // Distance from the reference point to the baseline: with ascent 10 and descent 3 it is 10
    // down for top alignment and 3 up for bottom.
    const double dy = (TextAlign & TA_BOTTOM) ? -shaped.Descent : shaped.Ascent;
    return QPointF(dx, dy);
}

void TPlotCanvas::TextOut(int x, int y, const QString& text)
{
    QPainter* p = Painter();
    if (!p || text.isEmpty())
        return;
    const TPlotShapedText& s = shaped(FontSpec(), text);
    // Every other drawing sets its own pen and brush.
    const QTransform page = p->worldTransform();
    p->setPen(FontColor);
    p->translate(x, y);
    // QPainter turns clockwise for positive angles, so an escapement of 900 becomes -90 degrees.
    // Translating first makes the text turn about its reference point.
    p->rotate(-Escapement / 10.0);
    if (p->device()->devType() == QInternal::Image) {
        // A bitmap has the resolution the text was laid out for; the line's baseline lies its
        // own ascent below where it is drawn.
        const QTextLine line = s.Layout->lineAt(0);
        s.Layout->draw(p, alignOffset(s) - QPointF(0.0, line.ascent()));
    } else {
        // Printers and metafiles lay the text out for their own resolution.
        p->setFont(s.Font);
        p->setBrush(Qt::NoBrush);
        p->drawText(alignOffset(s), text);
    }
    // Without this the shift and turn would carry over into the next drawing.
    p->setWorldTransform(page);
}

TPath TPlotCanvas::TextPath(int x, int y, const QString& text) const
{
    const TPlotShapedText& s = shaped(FontSpec(), text);
    QPainterPath path;
    // addText() takes the baseline position, which is what alignOffset() yields.
    path.addText(QPointF(x, y) + alignOffset(s), s.Font, text);
    return TPath::FromPainterPath(path);
}

QSizeF TPlotCanvas::TextExtent(const TPlotFontSpec& spec, const QString& text) const
{
    const TPlotShapedText& s = shaped(spec, text);
    // The height comes from the font metrics, so it is the same for every text in one font.
    return QSizeF(s.Width, s.Ascent + s.Descent);
}
