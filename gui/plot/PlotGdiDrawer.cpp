/*
 * Each drawing method takes its operands from plot.Cmd, brings them to device coordinates and ends
 * in calls on one shared canvas. Boxes, arcs, curves and styled polygons go through drawShape and
 * paintPath, while DrawLine can hand its segment to DashLine without building a path. The canvas
 * keeps pen, brush, font and pen position between commands and the plot keeps the dash pattern and
 * phase, so whatever a method leaves there affects the next one. SetDashPattern has to run before
 * DashLine, and a y coordinate must be flipped exactly once, either by flipY or by RotatePath.
 * Operands that give nothing to draw end a method quietly; an oversized picture is also logged.
 */
#include "PlotGdiDrawer.h"

#include "PlotBitmapTarget.h"
#include "PlotCoord.h"
#include "PlotFormat.h"
#include "WinPlot.h"
#include "BitmapUtils.h"

#include <QImageReader>
#include <QPainter>

#include <cmath>
#include <numbers>

using PlotFormat::RoundHalfAway;

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// Mirrors y when the plot counts upwards: on a page 1000 high, 200 becomes 800. A second call
// would undo the first, so points passed through here must not be flipped again by RotatePath.
int flipY(const TWinPlot& plot, int y) { return plot.YUp ? PlotCoord::Add(plot.PageHeight, -y) : y; }

// Remainder that keeps the sign of the angle.
double angleRemainder(double angle) { return std::fmod(angle, 360.0); }

// Pictures decoded for IM lines: raster formats only.
bool isRasterFormat(const QByteArray& format)
{
    // The list is built once and holds lower-case names, hence the toLower below. An empty format,
    // which the reader reports for a file it cannot identify, is not in it and is refused like a
    // vector format.
    static const QList<QByteArray> raster = {"bmp", "dib", "jpg", "jpeg", "png", "gif", "ico",
                                             "cur", "pbm", "pgm", "ppm", "xbm", "xpm", "tif",
                                             "tiff", "webp", "tga"};
    return raster.contains(format.toLower());
}

// Liang-Barsky: narrows [t0, t1] of the segment p0 + t (p1 - p0) to its part inside the
// rectangle; false when no part is inside.
bool ClipToRect(QPointF p0, QPointF p1, const QRectF& r, double& t0, double& t1)
{
    const double dx = p1.x() - p0.x();
    const double dy = p1.y() - p0.y();
    // One entry per edge: left, right, top, bottom. A negative p means the segment enters across
    // that edge and can only raise t0; a positive p means it leaves and can only lower t1. From x
    // = -50 to 50 with the left edge at 0, p is -100 and q is -50, so t0 becomes 0.5.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {p0.x() - r.left(), r.right() - p0.x(), p0.y() - r.top(),
                         r.bottom() - p0.y()};
    for (int k = 0; k < 4; ++k) {
        // The segment runs parallel to this edge, so there is no crossing to divide for: it is
        // either wholly outside or not limited by the edge.
        if (p[k] == 0.0) {
            if (q[k] < 0.0)
                return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    return t0 <= t1;
}

// The part of a width x height picture drawn at `at` that lies within `visible`, in the
// picture's own pixels; empty when none does.
QRect visiblePart(QPoint at, int width, int height, const QRect& visible)
{
    if (visible.isEmpty())
        return QRect();
    // The sums are made in 64 bits because a far-off position could overflow an int. QRect's right
    // and bottom are the last pixels inside, hence the + 1 below. A picture 100 wide at x = -30 on
    // a target showing 0 to 79 gives left 30 and right 100, so 70 columns remain.
    const qint64 left = std::max<qint64>(0, qint64(visible.left()) - at.x());
    const qint64 top = std::max<qint64>(0, qint64(visible.top()) - at.y());
    const qint64 right = std::min<qint64>(width, qint64(visible.right()) + 1 - at.x());
    const qint64 bottom = std::min<qint64>(height, qint64(visible.bottom()) + 1 - at.y());
    if (left >= right || top >= bottom)
        return QRect();
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

} // namespace

// An invalid pen number changes nothing, so the canvas keeps drawing with the pen chosen before.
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

// Goes to the device's own origin; the y flip is not applied here.
void TPlotGdiDrawer::ResetPosition(TWinPlot&)
{
    m_canvas.MoveTo(0, 0);
}

// Fills the six lengths that DashLine walks, starting with a drawn one and alternating with gaps.
// Unused places stay 0 and are stepped over. An invalid pen counts as type 0. Types other than 0
// to 4 leave the whole pattern 0, for which DashLine neither draws nor moves; DrawLine handles
// type 5 before it gets this far.
void TPlotGdiDrawer::SetDashPattern(TWinPlot& plot, int pen)
{
    const int type = TWinPlot::ValidPen(pen) ? plot.PenTable[size_t(pen)].LineType : 0;
    const double L = plot.LongDash;
    const double S = plot.ShortDash;
    auto& d = plot.DashPattern;
    d.fill(0.0);
    switch (type) {
    // A solid line is one very long dash, so it takes the same route as the dashed types.
    case 0: d[0] = 1000000; d[1] = 1; break;
    case 1: d[0] = L; d[1] = S; break;
    case 2: d[0] = S; d[1] = S; break;
    case 3: d[0] = L; d[1] = S; d[2] = S; d[3] = S; break;
    case 4: d[0] = L; d[1] = S; d[2] = S; d[3] = S; d[4] = S; d[5] = S; break;
    default: break;
    }
}

// The phase is the distance already used up in the pattern, and it is carried to the next call so
// that dashes run on around corners. With a pattern of 10 on and 5 off, phase 0 and a line of 37,
// the next phase is 37 mod 15 = 7, and the following line begins with the last 3 units of a dash.
void TPlotGdiDrawer::DashLine(TWinPlot& plot, int x, int y)
{
    const auto& d = plot.DashPattern;
    double total = 0.0;
    bool belowUnit = false;
    for (double e : d) {
        total += e;
        belowUnit = belowUnit || (e > 0.0 && e < 1.0);
    }
    if (total <= 0.0)
        return;
    const QPointF p0 = m_canvas.PenPos;
    const QPointF p1(x, y);
    const double len = std::hypot(p1.x() - p0.x(), p1.y() - p0.y());
    double next = std::fmod(plot.DashPhase + len, total);
    if (next >= total)
        next = 0.0;

    // Dashes finer than a device unit cannot show: the line is drawn solid.
    if (belowUnit) {
        m_canvas.LineTo(x, y);
        plot.DashPhase = next;
        return;
    }
    // Only the part on the page is walked, so that a line's length does not bound the work.
    double t0 = 0.0;
    double t1 = 1.0;
    if (ClipToRect(p0, p1, drawableRect(plot), t0, t1))
        walkDashes(plot, p0, p1, len, t0 * len, t1 * len);
    // The pen is put on the true end point even if the line was clipped or wholly off the page,
    // because the next segment starts from there. The phase likewise advances by the full length,
    // so clipping does not shift later dashes.
    m_canvas.MoveTo(x, y);
    plot.DashPhase = next;
}

// Expects a pattern with a positive sum and the canvas pen at p0. Distances are measured from p0,
// and each point is computed from the whole distance walked, so rounding to pixels does not add up
// along the line.
void TPlotGdiDrawer::walkDashes(const TWinPlot& plot, QPointF p0, QPointF p1, double len,
                                double from, double to)
{
    const auto& d = plot.DashPattern;
    double total = 0.0;
    for (double e : d)
        total += e;
    int index = 0;
    // Finds the pattern element in force at the starting distance. With 10 on and 5 off and a
    // phase of 12, the first element is used up, index becomes 1 and 2 units of the gap are gone,
    // so 3 remain before the next dash. Stopping at index 5 keeps a rounding excess from running
    // past the array.
    double phase = from > 0.0 ? std::fmod(plot.DashPhase + from, total) : plot.DashPhase;
    while (index < 5 && phase >= d[size_t(index)]) {
        phase -= d[size_t(index)];
        ++index;
    }
    auto pointAt = [&](double walked) {
        const double t = len > 0 ? walked / len : 1.0;
        return QPoint(RoundHalfAway(p0.x() + (p1.x() - p0.x()) * t),
                      RoundHalfAway(p0.y() + (p1.y() - p0.y()) * t));
    };
    // The clipped-off beginning is skipped by moving the pen, since LineTo would otherwise draw
    // from p0.
    if (from > 0.0) {
        const QPoint start = pointAt(from);
        m_canvas.MoveTo(start.x(), start.y());
    }
    double remain = d[size_t(index)] - phase;
    double walked = from;
    // Zero-length elements are passed with steps of 0; a whole cycle of them cannot repeat
    // because the pattern adds up to more than 0.
    int idle = 0;
    while (walked < to && idle <= 6) {
        // The last step lands exactly on the end point.
        const bool last = to - walked <= remain;
        // A remainder that rounding has pushed below 0 counts as 0, so the walk does not go
        // backwards.
        const double step = last ? to - walked : std::max(remain, 0.0);
        walked = last ? to : walked + step;
        const QPoint p = pointAt(walked);
        // Even elements are dashes and odd ones gaps; a gap still moves the pen so that the next
        // dash starts in the right place.
        if (index % 2 == 0)
            m_canvas.LineTo(p.x(), p.y());
        else
            m_canvas.MoveTo(p.x(), p.y());
        remain -= step;
        idle = step > 0 ? 0 : idle + 1;
        if (remain <= 0.0) {
            index = (index + 1) % 6;
            remain = d[size_t(index)];
        }
    }
}

QRectF TPlotGdiDrawer::drawableRect(const TWinPlot& plot) const
{
    QSizeF page(plot.PageWidth, plot.PageHeight);
    // Without a usable page size the paint device's size stands in. With no device either, only
    // the margin around the origin is left.
    if (page.isEmpty()) {
        const QPainter* painter = m_canvas.Painter();
        const QPaintDevice* device = painter ? painter->device() : nullptr;
        page = device ? QSizeF(device->width(), device->height()) : QSizeF();
    }
    // A margin of the pen's width keeps the ends of wide lines that start off the page.
    const double margin = std::max(m_canvas.PenWidth, 1) + 2.0;
    return QRectF(-margin, -margin, page.width() + 2 * margin, page.height() + 2 * margin);
}

// Code 3 moves without drawing and restarts the dash pattern; other codes draw from the current
// pen position. Successive drawn lines share the running phase until the next move.
void TPlotGdiDrawer::DrawLine(TWinPlot& plot)
{
    const TPlotCommand& c = plot.Cmd;
    const int x = PlotCoord::Clamp(c.X);
    const int y = flipY(plot, PlotCoord::Clamp(c.Y));
    if (c.Code == 3) {
        m_canvas.MoveTo(x, y);
        plot.DashPhase = 0.0;
        return;
    }
    const int type = TWinPlot::ValidPen(plot.CurrentPen)
                         ? plot.PenTable[size_t(plot.CurrentPen)].LineType
                         : 0;
    // Type 5 bypasses the dash walker and uses the canvas pen directly, leaving pattern and phase
    // untouched.
    if (type == 5) {
        m_canvas.LineTo(x, y);
        return;
    }
    SetDashPattern(plot, plot.CurrentPen);
    DashLine(plot, x, y);
}

// Any point kind other than 0 is taken as the end of a straight line, so curves must be flattened
// beforehand. The caller sets the dash pattern first. The phase is not reset between figures.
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
        // The closing edge is not stored as a point, so it is drawn here back to the start of the
        // current figure.
        if (p.closes)
            DashLine(plot, start.x(), start.y());
    }
}

void TPlotGdiDrawer::clearBrush()
{
    m_canvas.BrushBitmap = QImage();
}

// fillPen indexes the tables unchecked and must be valid, which resolvePens and DrawOutlineText
// see to; backPen may be invalid and then means white. The old bitmap is dropped first because
// several paths below return without setting a new one.
void TPlotGdiDrawer::SetFillBrush(TWinPlot& plot, int fillPen, int backPen)
{
    clearBrush();
    const THatchEntry& hatch = plot.HatchTable[size_t(fillPen)];
    const QColor fill = plot.PenTable[size_t(fillPen)].Color;
    m_canvas.BrushColor = fill;
    m_canvas.BrushStyle = hatch.Style;
    if (hatch.Pattern == 0)
        return;
    // Bitmap patterns are stored as negative numbers: -1 is the first entry of PatternList and -3
    // the one at index 2. A positive number gives a negative index and leaves the plain brush
    // style in place.
    const int index = -hatch.Pattern - 1;
    if (index < 0 || index >= plot.PatternList.size())
        return;
    QImage image = plot.PatternList[index];
    // In a two-colour picture black takes the fill pen's colour and white the back pen's; palette
    // entries of other colours are kept. Deeper pictures are used with their own colours.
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

// Replaces invalid pens in a fixed order, since fill falls back on the outline already settled. If
// all three are invalid and the current pen is 4, the result is outline 4, fill 4 and back 0.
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

// Turning comes before flipping, so (x0, y0) must be in the same unflipped coordinates as the path
// when flip is set. Without flip, as for outline text, both are already device coordinates.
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
            x = PlotCoord::Add(x0, cs * dx - sn * dy);
            y = PlotCoord::Add(y0, sn * dx + cs * dy);
        }
        if (flip && plot.YUp)
            y = plot.PageHeight - y;
        p = QPoint(x, y);
    }
}

// The outline comes after the fill so that the fill cannot cover it. The pens must be valid. The
// plot's dash pattern is left set to the outline pen's, which does no harm to DrawLine because it
// sets the pattern anew for its own pen.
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

// The path is passed by value because it is turned in place. Setting rotate also brings the y
// flip, even for an angle of 0, so callers that have flipped their points themselves pass false.
void TPlotGdiDrawer::drawShape(TWinPlot& plot, TPath path, bool hasFill, bool rotate)
{
    if (rotate) {
        // The sign makes a positive rotation counter-clockwise on the page either way. At 90
        // degrees with y up, (1, 0) turns to (0, 1) and the flip shows it upwards; with y down it
        // turns to (0, -1), which is also upwards.
        const double angle = plot.YUp ? -plot.Cmd.Rotation : plot.Cmd.Rotation;
        RotatePath(plot, path, true, angle, PlotCoord::Clamp(plot.Cmd.X),
                   PlotCoord::Clamp(plot.Cmd.Y));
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
    // A solid outline one unit wide needs no dash walking, so the canvas draws the points
    // directly; other pens go through a path.
    if (outline.LineType == 0 && outline.Width == 1) {
        const QColor savedColor = m_canvas.PenColor;
        const int savedWidth = m_canvas.PenWidth;
        SelectPen(plot, pens.outline);
        if (filled) {
            SetFillBrush(plot, pens.fill, pens.back);
            // SetFillBrush can load a pattern bitmap for a clear style too, so it is removed and
            // only the style counts.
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
    // An open line leaves the pen on its last point, where a following line command continues.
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
    // The first point is the start and each further three make one curve: 7 points give two
    // curves. One or two points left over add no curve.
    for (size_t i = 1; i + 2 < points.size(); i += 3)
        path.PolyBezierTo(points[i], points[i + 1], points[i + 2]);
    drawShape(plot, path.Flattened(), c.Kind == PlotFormat::kFS, false);
    m_canvas.MoveTo(points.back().x(), points.back().y());
}

void TPlotGdiDrawer::DrawBox(TWinPlot& plot)
{
    const TPlotCommand& c = plot.Cmd;
    const int x1 = PlotCoord::Clamp(c.X - c.HalfWidth);
    const int y1 = PlotCoord::Clamp(c.Y - c.HalfHeight);
    const int x2 = PlotCoord::Clamp(c.X + c.HalfWidth);
    const int y2 = PlotCoord::Clamp(c.Y + c.HalfHeight);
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
    // Equal angles draw nothing, whereas angles a whole turn apart, such as 0 and 360, pass this
    // test and give the full ellipse below.
    if (c.StartAngle == c.EndAngle)
        return;
    const int x1 = PlotCoord::Clamp(c.X - c.HalfWidth);
    const int y1 = PlotCoord::Clamp(c.Y - c.HalfHeight);
    const int x2 = PlotCoord::Clamp(c.X + c.HalfWidth);
    const int y2 = PlotCoord::Clamp(c.Y + c.HalfHeight);
    const bool hasFill = c.Kind != PlotFormat::kAR;
    TPath path;
    if (angleRemainder(c.StartAngle) == angleRemainder(c.EndAngle)) {
        PathUtils::EllipsePath(path, x1, y1, x2, y2);
    } else {
        const int cx = PlotCoord::Clamp(c.X);
        const int cy = PlotCoord::Clamp(c.Y);
        const double r = std::max(c.HalfWidth, c.HalfHeight);
        // Only the direction from the centre matters for these points. The sign puts 90 degrees at
        // the top of the page in both axis modes: cy + r before the flip, or cy - r without one.
        auto radial = [&](double a) {
            const double d = (plot.YUp ? a : -a) * kDegree;
            return QPoint(PlotCoord::Add(cx, r * std::cos(d)), PlotCoord::Add(cy, r * std::sin(d)));
        };
        QPoint start = radial(c.StartAngle);
        QPoint end = radial(c.EndAngle);
        // The flip in drawShape mirrors the path and so reverses its sense of travel; exchanging
        // the ends beforehand keeps the intended part of the ellipse.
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
    // The canvas takes the angle in tenths of a degree, so 45 becomes 450.
    m_canvas.Escapement = RoundHalfAway(c.Angle * 10.0);
    m_canvas.Japanese = c.Kind == PlotFormat::kKA;
    // DrawOutlineText sets these flags on the same canvas, and they would otherwise carry over
    // into plain text.
    m_canvas.Bold = m_canvas.Italic = m_canvas.Underline = m_canvas.StrikeOut = false;
    int ax = PlotCoord::Add(c.X, plot.TextOffsetX);
    int ay = PlotCoord::Add(c.Y, plot.TextOffsetY);
    int vertical = plot.AlignV;
    // Vertical alignment 1 means centred and is imitated: the anchor moves down by half the height
    // and the text stands on it. A height of 20 at scale 1 moves it by 10, subtracted when y
    // points up because ay is not flipped until afterwards.
    if (vertical == 1) {
        const int shift = PlotCoord::Clamp(c.Height / 2.0 * plot.SizeScale);
        ay = PlotCoord::Add(ay, plot.YUp ? -shift : shift);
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
    // Unlike resolvePens, an invalid back pen here also falls back on the current pen.
    auto orCurrent = [&](int pen) {
        if (TWinPlot::ValidPen(pen))
            return pen;
        return TWinPlot::ValidPen(plot.CurrentPen) ? plot.CurrentPen : 1;
    };
    const Pens pens{orCurrent(c.OutlinePen), orCurrent(c.FillPen), orCurrent(c.BackPen)};

    int ax = PlotCoord::Add(c.X, plot.TextOffsetX);
    int ay = flipY(plot, PlotCoord::Add(c.Y, plot.TextOffsetY));
    m_canvas.FontHeight = RoundHalfAway(pixels);
    // Each decimal digit is a switch that is on when it equals 1: 101 is bold and underlined, 1010
    // italic and struck out.
    const int style = std::abs(c.Style);
    m_canvas.Bold = style % 10 == 1;
    m_canvas.Italic = style / 10 % 10 == 1;
    m_canvas.Underline = style / 100 % 10 == 1;
    m_canvas.StrikeOut = style / 1000 % 10 == 1;
    // A negative character set keeps the choice made by the previous text.
    if (c.CharSet >= 0)
        m_canvas.Japanese = c.CharSet == 128;
    int vertical = plot.AlignV;
    if (vertical == 1) {
        // ay is already flipped, so down is plus in both axis modes.
        ay = PlotCoord::Add(ay, c.Height / 2.0 * plot.SizeScale);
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
        // The stretch holds the left edge: ink from 50 to 150 with a requested width of 200 gives
        // a factor of 2 and ends at 250. It comes before the turn so that it runs along the text,
        // and an outline without width is left alone to avoid dividing by 0.
        if (maxX > minX) {
            const double f = c.Width * plot.SizeScale / (maxX - minX);
            for (QPoint& p : path.Points)
                p.setX(PlotCoord::Add(minX, f * (p.x() - minX)));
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
    const int W = RoundHalfAway(c.Width);
    const int H = RoundHalfAway(c.ImageHeight);
    if (W < 1 || H < 1)
        return;
    const double g = c.Angle * kDegree;
    // Size of the upright box around the turned picture: 100 x 50 at 90 degrees needs 50 x 100.
    const int W2 = RoundHalfAway(std::abs(W * std::cos(g)) + std::abs(H * std::sin(g)));
    const int H2 = RoundHalfAway(std::abs(W * std::sin(g)) + std::abs(H * std::cos(g)));
    // The picture as stored, as sized and as turned is each held to the page bitmap's cap.
    auto tooLarge = [](QSize size) {
        return qint64(size.width()) * size.height() > TPlotBitmapTarget::MaxPixels;
    };
    if (tooLarge(reader.size()) || tooLarge(QSize(W, H)) || tooLarge(QSize(W2, H2))) {
        plot.LogError(QStringLiteral(" Image TooLarge -> ") + c.Text);
        return;
    }
    const int cx = PlotCoord::Clamp(c.X2);
    const int cy = PlotCoord::Clamp(c.Y2);
    const int w2 = W / 2;
    const int h2 = H / 2;
    // This is the offset of the pivot (X2, Y2) from the picture's centre after turning.
    // Subtracting it below keeps the pivot at (X + X2, Y + Y2) whatever the angle, apart from
    // rounding. At angle 0 the terms cancel and the top left corner is simply (X, Y).
    const double r = PlotCoord::Clamp(std::cos(g) * (cx - w2) - std::sin(g) * (cy - h2));
    const double t = PlotCoord::Clamp(std::sin(g) * (cx - w2) + std::cos(g) * (cy - h2));
    const double a = PlotCoord::Clamp(c.X);
    double b = PlotCoord::Clamp(c.Y);
    // With y up, Y gives the bottom edge of the turned box, but drawing needs its top: page 1000,
    // box 100 and Y 200 give 700.
    if (plot.YUp)
        b = PlotCoord::Clamp(double(plot.PageHeight) - H2 - b);
    const QPoint at(PlotCoord::Clamp(cx + a - w2 - r - (W2 - W) / 2),
                    PlotCoord::Clamp(cy + b - h2 - t - (H2 - H) / 2));
    // Only the part of the turned picture that lands on the target is resampled and turned,
    // so a picture scaled far past the page costs no more than the page.
    const QRect part = visiblePart(at, W2, H2, m_canvas.VisibleRect());
    if (part.isEmpty())
        return;
    QImage picture = reader.read();
    if (picture.isNull())
        return;
    try {
        // Brightening comes first, so the white that fills the corners of a turned picture stays
        // white.
        BrightenBitmap(picture, c.Style);
        const QImage shown = ResampleRotateBitmapPart(picture, W, H, W2 / 2, H2 / 2, W / 2,
                                                      H / 2, g, QColor(255, 255, 255), part);
        m_canvas.DrawImage(at.x() + part.x(), at.y() + part.y(), shown);
    } catch (const BitmapError&) {
        // A picture that cannot be transformed draws nothing.
    }
}

// Measures with the canvas's current face but its own font record, so the canvas settings stay as
// they are. Heights below 1 are measured as 1.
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
