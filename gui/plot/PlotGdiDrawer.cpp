#include "PlotGdiDrawer.h"

#include "PlotFormat.h"
#include "WinPlot.h"
#include "BitmapUtils.h"

#include <QImageReader>

#include <cmath>
#include <numbers>

using PlotFormat::RoundHalfAway;

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

int flipY(const TWinPlot& plot, int y) { return plot.YUp ? plot.PageHeight - y : y; }

// Remainder that keeps the sign of the angle.
double angleRemainder(double angle) { return std::fmod(angle, 360.0); }

// Pictures decoded for IM lines: raster formats only.
bool isRasterFormat(const QByteArray& format)
{
    static const QList<QByteArray> raster = {"bmp", "dib", "jpg", "jpeg", "png", "gif", "ico",
                                             "cur", "pbm", "pgm", "ppm", "xbm", "xpm", "tif",
                                             "tiff", "webp", "tga"};
    return raster.contains(format.toLower());
}

} // namespace

void TPlotGdiDrawer::SelectPen(TWinPlot& plot, int pen)
{
    if (!TWinPlot::ValidPen(pen))
        return;
    m_canvas.PenColor = plot.PenTable[size_t(pen)].Color;
    m_canvas.PenWidth = plot.PenTable[size_t(pen)].Width;
}

void TPlotGdiDrawer::SetFontFace(TWinPlot&, const QString& face)
{
    m_canvas.FontFace = face;
}

void TPlotGdiDrawer::ResetPosition(TWinPlot&)
{
    m_canvas.MoveTo(0, 0);
}

void TPlotGdiDrawer::SetDashPattern(TWinPlot& plot, int pen)
{
    const int type = TWinPlot::ValidPen(pen) ? plot.PenTable[size_t(pen)].LineType : 0;
    const double L = plot.LongDash;
    const double S = plot.ShortDash;
    auto& d = plot.DashPattern;
    d.fill(0.0);
    switch (type) {
    case 0: d[0] = 1000000; d[1] = 1; break;
    case 1: d[0] = L; d[1] = S; break;
    case 2: d[0] = S; d[1] = S; break;
    case 3: d[0] = L; d[1] = S; d[2] = S; d[3] = S; break;
    case 4: d[0] = L; d[1] = S; d[2] = S; d[3] = S; d[4] = S; d[5] = S; break;
    default: break;
    }
}

void TPlotGdiDrawer::DashLine(TWinPlot& plot, int x, int y)
{
    const auto& d = plot.DashPattern;
    double total = 0.0;
    for (double e : d)
        total += e;
    if (total <= 0.0)
        return;
    const QPointF p0 = m_canvas.PenPos;
    const QPointF p1(x, y);
    const double len = std::hypot(p1.x() - p0.x(), p1.y() - p0.y());

    int index = 0;
    double phase = plot.DashPhase;
    while (index < 5 && phase >= d[size_t(index)]) {
        phase -= d[size_t(index)];
        ++index;
    }
    double remain = d[size_t(index)] - phase;
    double walked = 0.0;
    // Zero-length elements are passed with steps of 0; a whole cycle of them cannot repeat
    // because the pattern adds up to more than 0.
    int idle = 0;
    while (walked < len && idle <= 6) {
        // The last step lands exactly on the end point.
        const bool last = len - walked <= remain;
        const double step = last ? len - walked : std::max(remain, 0.0);
        walked = last ? len : walked + step;
        const double t = len > 0 ? walked / len : 1.0;
        const int px = RoundHalfAway(p0.x() + (p1.x() - p0.x()) * t);
        const int py = RoundHalfAway(p0.y() + (p1.y() - p0.y()) * t);
        if (index % 2 == 0)
            m_canvas.LineTo(px, py);
        else
            m_canvas.MoveTo(px, py);
        remain -= step;
        idle = step > 0 ? 0 : idle + 1;
        if (remain <= 0.0) {
            index = (index + 1) % 6;
            remain = d[size_t(index)];
        }
    }
    m_canvas.MoveTo(x, y);
    double next = std::fmod(plot.DashPhase + len, total);
    if (next >= total)
        next = 0.0;
    plot.DashPhase = next;
}

void TPlotGdiDrawer::DrawLine(TWinPlot& plot)
{
    const TPlotCommand& c = plot.Cmd;
    const int x = RoundHalfAway(c.X);
    const int y = flipY(plot, RoundHalfAway(c.Y));
    if (c.Code == 3) {
        m_canvas.MoveTo(x, y);
        plot.DashPhase = 0.0;
        return;
    }
    const int type = TWinPlot::ValidPen(plot.CurrentPen)
                         ? plot.PenTable[size_t(plot.CurrentPen)].LineType
                         : 0;
    if (type == 5) {
        m_canvas.LineTo(x, y);
        return;
    }
    SetDashPattern(plot, plot.CurrentPen);
    DashLine(plot, x, y);
}

void TPlotGdiDrawer::StrokePath(TWinPlot& plot, const TPath& path)
{
    QPoint start;
    for (int i = 0; i < path.Count(); ++i) {
        const TPathPoint p = path.GetPoint(i);
        if (p.kind == 0) {
            m_canvas.MoveTo(p.x, p.y);
            start = QPoint(p.x, p.y);
            continue;
        }
        DashLine(plot, p.x, p.y);
        if (p.closes)
            DashLine(plot, start.x(), start.y());
    }
}

void TPlotGdiDrawer::clearBrush()
{
    m_canvas.BrushBitmap = QImage();
}

void TPlotGdiDrawer::SetFillBrush(TWinPlot& plot, int fillPen, int backPen)
{
    clearBrush();
    const THatchEntry& hatch = plot.HatchTable[size_t(fillPen)];
    const QColor fill = plot.PenTable[size_t(fillPen)].Color;
    m_canvas.BrushColor = fill;
    m_canvas.BrushStyle = hatch.Style;
    if (hatch.Pattern == 0)
        return;
    const int index = -hatch.Pattern - 1;
    if (index < 0 || index >= plot.PatternList.size())
        return;
    QImage image = plot.PatternList[index];
    if (image.depth() == 1) {
        const QColor back = TWinPlot::ValidPen(backPen) ? plot.PenTable[size_t(backPen)].Color
                                                        : QColor(255, 255, 255);
        QImage colored(image.size(), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb rgb = image.pixel(x, y) & 0xFFFFFF;
                QRgb out = qRgb(qRed(rgb), qGreen(rgb), qBlue(rgb));
                if (rgb == 0x000000)
                    out = fill.rgb();
                else if (rgb == 0xFFFFFF)
                    out = back.rgb();
                colored.setPixel(x, y, out);
            }
        }
        image = colored;
    }
    m_canvas.BrushBitmap = image;
}

TPlotGdiDrawer::Pens TPlotGdiDrawer::resolvePens(const TWinPlot& plot) const
{
    Pens pens{plot.Cmd.OutlinePen, plot.Cmd.FillPen, plot.Cmd.BackPen};
    if (!TWinPlot::ValidPen(pens.outline))
        pens.outline = TWinPlot::ValidPen(plot.CurrentPen) ? plot.CurrentPen : 1;
    if (!TWinPlot::ValidPen(pens.fill))
        pens.fill = pens.outline;
    if (!TWinPlot::ValidPen(pens.back))
        pens.back = 0;
    return pens;
}

void TPlotGdiDrawer::RotatePath(const TWinPlot& plot, TPath& path, bool flip, double angle,
                                int x0, int y0)
{
    const double g = -angle * kDegree;
    const double cs = std::cos(g);
    const double sn = std::sin(g);
    for (size_t i = 0; i < path.Points.size(); ++i) {
        QPoint& p = path.Points[i];
        int x = p.x();
        int y = p.y();
        if (angle != 0.0) {
            const double dx = x - x0;
            const double dy = y - y0;
            x = x0 + RoundHalfAway(cs * dx - sn * dy);
            y = y0 + RoundHalfAway(sn * dx + cs * dy);
        }
        if (flip && plot.YUp)
            y = plot.PageHeight - y;
        p = QPoint(x, y);
    }
}

void TPlotGdiDrawer::paintPath(TWinPlot& plot, const TPath& path, const Pens& pens,
                               bool hasFill)
{
    const QColor savedColor = m_canvas.PenColor;
    const int savedWidth = m_canvas.PenWidth;
    SelectPen(plot, pens.outline);
    if (hasFill && plot.HatchTable[size_t(pens.fill)].Style != TPlotCanvas::Clear) {
        SetFillBrush(plot, pens.fill, pens.back);
        m_canvas.FillPath(path);
        clearBrush();
    }
    SetDashPattern(plot, pens.outline);
    StrokePath(plot, path);
    m_canvas.PenColor = savedColor;
    m_canvas.PenWidth = savedWidth;
}

void TPlotGdiDrawer::drawShape(TWinPlot& plot, TPath path, bool hasFill, bool rotate)
{
    if (rotate) {
        const double angle = plot.YUp ? -plot.Cmd.Rotation : plot.Cmd.Rotation;
        RotatePath(plot, path, true, angle, RoundHalfAway(plot.Cmd.X),
                   RoundHalfAway(plot.Cmd.Y));
    }
    paintPath(plot, path, resolvePens(plot), hasFill);
}

void TPlotGdiDrawer::DrawPolygon(TWinPlot& plot)
{
    const TPlotCommand& c = plot.Cmd;
    if (c.Points.empty())
        return;
    const bool filled = c.Kind == PlotFormat::kPO;
    std::vector<QPoint> points = c.Points;
    for (QPoint& p : points)
        p.setY(flipY(plot, p.y()));
    const Pens pens = resolvePens(plot);
    const TPenEntry& outline = plot.PenTable[size_t(pens.outline)];
    if (outline.LineType == 0 && outline.Width == 1) {
        const QColor savedColor = m_canvas.PenColor;
        const int savedWidth = m_canvas.PenWidth;
        SelectPen(plot, pens.outline);
        if (filled) {
            SetFillBrush(plot, pens.fill, pens.back);
            if (plot.HatchTable[size_t(pens.fill)].Style == TPlotCanvas::Clear)
                clearBrush();
            m_canvas.Polygon(points);
            clearBrush();
        } else {
            m_canvas.Polyline(points);
        }
        m_canvas.PenColor = savedColor;
        m_canvas.PenWidth = savedWidth;
    } else {
        TPath path;
        path.MoveTo(points[0].x(), points[0].y());
        for (size_t i = 1; i < points.size(); ++i)
            path.LineTo(points[i].x(), points[i].y());
        if (filled)
            path.CloseFigure();
        drawShape(plot, path, filled, false);
    }
    if (!filled)
        m_canvas.MoveTo(points.back().x(), points.back().y());
}

void TPlotGdiDrawer::DrawBezier(TWinPlot& plot)
{
    const TPlotCommand& c = plot.Cmd;
    if (c.Points.empty())
        return;
    std::vector<QPoint> points = c.Points;
    for (QPoint& p : points)
        p.setY(flipY(plot, p.y()));
    TPath path;
    path.MoveTo(points[0].x(), points[0].y());
    for (size_t i = 1; i + 2 < points.size(); i += 3)
        path.PolyBezierTo(points[i], points[i + 1], points[i + 2]);
    drawShape(plot, path.Flattened(), c.Kind == PlotFormat::kFS, false);
    m_canvas.MoveTo(points.back().x(), points.back().y());
}

void TPlotGdiDrawer::DrawBox(TWinPlot& plot)
{
    const TPlotCommand& c = plot.Cmd;
    const int x1 = RoundHalfAway(c.X - c.HalfWidth);
    const int y1 = RoundHalfAway(c.Y - c.HalfHeight);
    const int x2 = RoundHalfAway(c.X + c.HalfWidth);
    const int y2 = RoundHalfAway(c.Y + c.HalfHeight);
    TPath path;
    if (c.Kind == PlotFormat::kEL)
        PathUtils::EllipsePath(path, x1, y1, x2, y2);
    else if (c.Kind == PlotFormat::kRE)
        PathUtils::RectanglePath(path, x1, y1, x2, y2);
    else
        PathUtils::RoundRectPath(path, x1, y1, x2, y2, RoundHalfAway(c.StartAngle),
                                 RoundHalfAway(c.EndAngle));
    drawShape(plot, path.Flattened(), true, true);
}

void TPlotGdiDrawer::DrawArc(TWinPlot& plot)
{
    const TPlotCommand& c = plot.Cmd;
    if (c.StartAngle == c.EndAngle)
        return;
    const int x1 = RoundHalfAway(c.X - c.HalfWidth);
    const int y1 = RoundHalfAway(c.Y - c.HalfHeight);
    const int x2 = RoundHalfAway(c.X + c.HalfWidth);
    const int y2 = RoundHalfAway(c.Y + c.HalfHeight);
    const bool hasFill = c.Kind != PlotFormat::kAR;
    TPath path;
    if (angleRemainder(c.StartAngle) == angleRemainder(c.EndAngle)) {
        PathUtils::EllipsePath(path, x1, y1, x2, y2);
    } else {
        const int cx = RoundHalfAway(c.X);
        const int cy = RoundHalfAway(c.Y);
        const double r = std::max(c.HalfWidth, c.HalfHeight);
        auto radial = [&](double a) {
            const double d = (plot.YUp ? a : -a) * kDegree;
            return QPoint(cx + RoundHalfAway(r * std::cos(d)), cy + RoundHalfAway(r * std::sin(d)));
        };
        QPoint start = radial(c.StartAngle);
        QPoint end = radial(c.EndAngle);
        if (plot.YUp)
            std::swap(start, end);
        if (c.Kind == PlotFormat::kCH)
            PathUtils::ChordPath(path, x1, y1, x2, y2, start, end);
        else if (c.Kind == PlotFormat::kAR)
            PathUtils::ArcPath(path, x1, y1, x2, y2, start, end);
        else
            PathUtils::PiePath(path, x1, y1, x2, y2, start, end);
    }
    drawShape(plot, path.Flattened(), hasFill, true);
}

void TPlotGdiDrawer::DrawText(TWinPlot& plot)
{
    const TPlotCommand& c = plot.Cmd;
    const double pixels = c.Height * plot.SizeScale;
    if (pixels < 1.0)
        return;
    m_canvas.FontHeight = RoundHalfAway(pixels);
    m_canvas.Escapement = RoundHalfAway(c.Angle * 10.0);
    m_canvas.Japanese = c.Kind == PlotFormat::kKA;
    m_canvas.Bold = m_canvas.Italic = m_canvas.Underline = m_canvas.StrikeOut = false;
    int ax = RoundHalfAway(c.X) + plot.TextOffsetX;
    int ay = RoundHalfAway(c.Y) + plot.TextOffsetY;
    int vertical = plot.AlignV;
    if (vertical == 1) {
        const int shift = RoundHalfAway(c.Height / 2.0 * plot.SizeScale);
        ay += plot.YUp ? -shift : shift;
        vertical = TPlotCanvas::TA_BOTTOM;
    }
    ay = flipY(plot, ay);
    m_canvas.TextAlign = plot.AlignH | vertical;
    m_canvas.FontColor = TWinPlot::ValidPen(plot.CurrentPen)
                             ? plot.PenTable[size_t(plot.CurrentPen)].Color
                             : QColor(0, 0, 0);
    m_canvas.TextOut(ax, ay, c.Text);
}

void TPlotGdiDrawer::DrawOutlineText(TWinPlot& plot)
{
    const TPlotCommand& c = plot.Cmd;
    const double pixels = c.Height * plot.SizeScale;
    if (pixels < 1.0)
        return;
    auto orCurrent = [&](int pen) {
        if (TWinPlot::ValidPen(pen))
            return pen;
        return TWinPlot::ValidPen(plot.CurrentPen) ? plot.CurrentPen : 1;
    };
    const Pens pens{orCurrent(c.OutlinePen), orCurrent(c.FillPen), orCurrent(c.BackPen)};

    int ax = RoundHalfAway(c.X) + plot.TextOffsetX;
    int ay = flipY(plot, RoundHalfAway(c.Y) + plot.TextOffsetY);
    m_canvas.FontHeight = RoundHalfAway(pixels);
    const int style = std::abs(c.Style);
    m_canvas.Bold = style % 10 == 1;
    m_canvas.Italic = style / 10 % 10 == 1;
    m_canvas.Underline = style / 100 % 10 == 1;
    m_canvas.StrikeOut = style / 1000 % 10 == 1;
    if (c.CharSet >= 0)
        m_canvas.Japanese = c.CharSet == 128;
    int vertical = plot.AlignV;
    if (vertical == 1) {
        ay += RoundHalfAway(c.Height / 2.0 * plot.SizeScale);
        vertical = TPlotCanvas::TA_BOTTOM;
    }
    m_canvas.TextAlign = plot.AlignH | vertical;
    TPath path = m_canvas.TextPath(ax, ay, c.Text);
    if (path.Count() == 0)
        return;
    if (c.Width != 0.0) {
        // Measured on the outline itself, so that the ink gets the width asked for.
        int minX = path.Points[0].x();
        int maxX = minX;
        for (const QPoint& p : path.Points) {
            minX = std::min(minX, p.x());
            maxX = std::max(maxX, p.x());
        }
        if (maxX > minX) {
            const double f = c.Width * plot.SizeScale / (maxX - minX);
            for (QPoint& p : path.Points)
                p.setX(minX + RoundHalfAway(f * (p.x() - minX)));
        }
    }
    RotatePath(plot, path, false, c.Angle, ax, ay);
    paintPath(plot, path, pens, true);
}

void TPlotGdiDrawer::DrawImage(TWinPlot& plot)
{
    const TPlotCommand& c = plot.Cmd;
    if (c.Text.isEmpty())
        return;
    // The reading step has made sure the file is there; a reader that cannot open it finds
    // no format.
    QImageReader reader(c.Text);
    reader.setDecideFormatFromContent(true);
    if (!isRasterFormat(reader.format()))
        return;
    QImage picture = reader.read();
    if (picture.isNull())
        return;
    const int W = RoundHalfAway(c.Width);
    const int H = RoundHalfAway(c.ImageHeight);
    if (W < 1 || H < 1)
        return;
    try {
        BrightenBitmap(picture, c.Style);
        const QImage sized = ResampleBitmap(picture, W, H);
        const double g = c.Angle * kDegree;
        const int W2 = RoundHalfAway(std::abs(W * std::cos(g)) + std::abs(H * std::sin(g)));
        const int H2 = RoundHalfAway(std::abs(W * std::sin(g)) + std::abs(H * std::cos(g)));
        const QImage turned = RotateBitmap(sized, W2, H2, W2 / 2, H2 / 2, W / 2, H / 2, g,
                                           QColor(255, 255, 255));
        const int cx = RoundHalfAway(c.X2);
        const int cy = RoundHalfAway(c.Y2);
        const int w2 = W / 2;
        const int h2 = H / 2;
        const int r = RoundHalfAway(std::cos(g) * (cx - w2) - std::sin(g) * (cy - h2));
        const int t = RoundHalfAway(std::sin(g) * (cx - w2) + std::cos(g) * (cy - h2));
        const int a = RoundHalfAway(c.X);
        int b = RoundHalfAway(c.Y);
        if (plot.YUp)
            b = plot.PageHeight - H2 - b;
        m_canvas.DrawImage(cx + a - w2 - r - (W2 - W) / 2, cy + b - h2 - t - (H2 - H) / 2,
                           turned);
    } catch (const BitmapError&) {
        // A picture that cannot be transformed draws nothing.
    }
}

bool TPlotGdiDrawer::MeasureText(const QString& text, int pixelHeight, bool japanese,
                                 QSizeF& size) const
{
    TPlotFontSpec spec;
    spec.Face = m_canvas.FontFace;
    spec.Height = std::max(1, pixelHeight);
    spec.Japanese = japanese;
    size = m_canvas.TextExtent(spec, text);
    return true;
}
