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
    p.setBrushOrigin(0, 0);
    if (!BrushBitmap.isNull()) {
        p.setBrush(QBrush(BrushBitmap));
    } else if (BrushStyle == Solid) {
        p.setBrush(QBrush(BrushColor));
    } else if (BrushStyle == Clear) {
        p.setBrush(Qt::NoBrush);
    } else {
        const QImage cell = PlotPatterns::HatchCell(BrushStyle, BrushColor);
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
    PenPos = QPoint(x, y);
}

void TPlotCanvas::Polygon(const std::vector<QPoint>& points)
{
    QPainter* p = Painter();
    if (!p || points.empty())
        return;
    preparePen(*p);
    prepareBrush(*p);
    p->drawPolygon(points.data(), int(points.size()), Qt::OddEvenFill);
}

void TPlotCanvas::Polyline(const std::vector<QPoint>& points)
{
    QPainter* p = Painter();
    if (!p || points.empty())
        return;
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
    qpath.setFillRule(Qt::OddEvenFill);
    p->drawPath(qpath);
}

void TPlotCanvas::FillRect(int x1, int y1, int x2, int y2, const QColor& color)
{
    if (QPainter* p = Painter())
        p->fillRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), color);
}

void TPlotCanvas::DrawImage(int x, int y, const QImage& image)
{
    if (QPainter* p = Painter())
        p->drawImage(QPoint(x, y), image);
}

QFont TPlotCanvas::Font() const
{
    return PlotFonts::MakeFont(FontFace, FontHeight, Japanese, Bold, Italic, Underline,
                               StrikeOut);
}

QPointF TPlotCanvas::alignOffset(const QFont& font, const QString& text) const
{
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    double dx = 0.0;
    if ((TextAlign & 6) == TA_CENTER)
        dx = -width / 2.0;
    else if ((TextAlign & 6) == TA_RIGHT)
        dx = -width;
    const double dy = (TextAlign & TA_BOTTOM) ? -metrics.descent() : metrics.ascent();
    return QPointF(dx, dy);
}

void TPlotCanvas::TextOut(int x, int y, const QString& text)
{
    QPainter* p = Painter();
    if (!p || text.isEmpty())
        return;
    const QFont font = Font();
    p->save();
    p->setFont(font);
    p->setPen(FontColor);
    p->setBrush(Qt::NoBrush);
    p->translate(x, y);
    p->rotate(-Escapement / 10.0);
    p->drawText(alignOffset(font, text), text);
    p->restore();
}

TPath TPlotCanvas::TextPath(int x, int y, const QString& text) const
{
    const QFont font = Font();
    QPainterPath path;
    path.addText(QPointF(x, y) + alignOffset(font, text), font, text);
    return TPath::FromPainterPath(path);
}

QSizeF TPlotCanvas::TextExtent(const QString& text) const
{
    const QFontMetricsF metrics(Font());
    return QSizeF(metrics.horizontalAdvance(text), metrics.ascent() + metrics.descent());
}
