/*
 * Maps cross-section points to pixels, paints them with references, survey, calculated points and
 * axes, and zooms and pans the result. MaxMin sets the data extents and the image rectangle, and
 * DrawL then fills the stored pixel lists through MapPositions and paints them. A zoom or pan step
 * changes the zoom rectangle, switches a mode flag on and paints through AfterTransform, where the
 * stored positions are moved instead of mapped anew. Painting thus changes state: a second paint
 * with a flag still on moves the points again. Elevations are multiplied by VertExaggeration
 * before the mapping and divided by it for display.
 */
#include "TSectionChart.h"

#include "LangText.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Bounds a coordinate before it becomes an int, since converting a value that int cannot hold is
// undefined.
constexpr long double PixelLimit = 1e6L;
constexpr double ZoomFactor = 1.2;
constexpr int LegendLineStep = 15;  // [px] between the lines of the vertical-axis legend

// The zoom rectangle may only take corners that pass this test: a zero width or height would make
// the zoom factor 0, and ImgPtToCsvPt divides by it. Mirrored corners with a negative extent pass.
bool HasArea(const TChartPoint& a, const TChartPoint& b)
{
    const long double w = b.X - a.X, h = b.Y - a.Y;
    return w != 0 && h != 0 && std::isfinite(double(w)) && std::isfinite(double(h));
}

// The step form of a stored position: scaled about the previous view centre, moved to centre.
TChartPoint StepForm(const TChartPoint& p, double halfW, double halfH, double zx, double zy,
                     const TChartPoint& centre)
{
    return {(p.X - halfW) * zx + centre.X, (p.Y - halfH) * zy + centre.Y};
}

// Ticks as the axes label them: the value rounded to whole steps, printed with 15 significant
// digits and read back, so that 0.30000000000000004 becomes 0.3.
double TickValue(double v, double step)
{
    return QString::number(std::nearbyint(v / step) * step, 'g', 15).toDouble();
}

// Major ticks stand at multiples of five steps. With step 0.2 the value 3.0 gives k = 3 and is
// major, 3.2 gives 3.2 and is not. The tolerance absorbs the error of repeated adding.
bool IsMajorTick(double v, double step)
{
    const double k = v / (5 * step);
    return std::fabs(k - std::nearbyint(k)) < 1e-5;
}

// The text's box is filled first, so that lines under a label do not run through it. The pen is
// left black, which is why the tick code sets its blue pen again for each tick.
void DrawTextAt(QPainter& painter, int x, int y, const QString& text, const QColor& back)
{
    const QRect box = painter.fontMetrics().boundingRect(QRect(x, y, 10000, 1000),
                                                         Qt::AlignLeft | Qt::AlignTop, text);
    painter.fillRect(box, back);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
}

}  // namespace

TSectionChart::TSectionChart(const TSectionChartParams& params) : m_params(params) {}

bool TSectionChart::HasCurrent() const
{
    return CurIndex >= 0 && CurIndex < int(Sections.size());
}

// An index out of range, such as the negative one of an unset reference, counts as a section
// without points.
int TSectionChart::PointCountOf(int index) const
{
    if (index < 0 || index >= int(Sections.size()))
        return 0;
    return int(Sections[std::size_t(index)].Points.size());
}

int TSectionChart::Pixel(long double v)
{
    // Only NaN differs from itself; std::clamp would hand it on to the cast. Other values lose
    // their fraction towards zero: 3.9 gives 3 and -3.9 gives -3.
    if (!(v == v))
        return 0;
    return int(std::trunc(std::clamp(v, -PixelLimit, PixelLimit)));
}

// Every point counts, so that a bottom below both banks stays inside the chart.
void TSectionChart::ExtentsOf(const std::vector<const TChartSection*>& sections)
{
    // Without points both corners stay equal, an extent of zero that AxisScale knows how to treat.
    CsvMin = CsvMax = TChartPoint{};
    bool first = true;
    for (const TChartSection* section : sections)
        for (const TChartPoint& p : section->Points) {
            // The first point seeds both corners; otherwise the default point would count as data
            // and stretch the extents.
            if (first) {
                CsvMin = CsvMax = p;
                first = false;
            }
            CsvMin.X = std::min(CsvMin.X, p.X);
            CsvMin.Y = std::min(CsvMin.Y, p.Y);
            CsvMax.X = std::max(CsvMax.X, p.X);
            CsvMax.Y = std::max(CsvMax.Y, p.Y);
        }
}

void TSectionChart::FMaxMin()
{
    std::vector<const TChartSection*> taken;
    const bool allSurvey = m_params.Extents == TSectionChartParams::TExtents::AllSurvey;
    if (allSurvey && !Survey.empty()) {
        for (const TChartSection& s : Survey)
            taken.push_back(&s);
    } else {
        // Also the way taken for AllSurvey while Survey is empty. Unset references are skipped.
        for (int index : {CurIndex, RefIndex1, RefIndex2})
            if (index >= 0 && index < int(Sections.size()))
                taken.push_back(&Sections[std::size_t(index)]);
    }
    ExtentsOf(taken);
    if (allSurvey) {
        // The elevation range spans two thirds of the lateral range; flat or pointless data
        // keep the true scale.
        const double dx = double(CsvMax.X - CsvMin.X), dy = double(CsvMax.Y - CsvMin.Y);
        // A lateral range of 300 and an elevation range of 10 give 600 / 30 = 20, and 10 * 20 =
        // 200 is two thirds of 300. A zero dy makes this infinite or NaN, which the next line
        // replaces by 1.
        const double e = dx * 2 / (dy * 3);
        VertExaggeration = dx > 0 && dy > 0 && std::isfinite(e) ? e : 1.0;
    } else if (m_params.FixedExaggeration > 0) {
        VertExaggeration = m_params.FixedExaggeration;
    } else {
        VertExaggeration = Sections.size() <= 15 ? 3.0 : 5.0;
    }
    // From here on the corners hold exaggerated elevations, so points must be multiplied likewise
    // before CsvPtToImgPt. Repeated calls do not pile up the factor, because ExtentsOf sets the
    // corners afresh each time.
    CsvMin.Y *= VertExaggeration;
    CsvMax.Y *= VertExaggeration;
}

void TSectionChart::MaxMin(int panelWidth)
{
    FMaxMin();
    if (m_params.FitRectangle == TSectionChartParams::TFitRectangle::Fixed) {
        ImgMin = {32, 32};
        ImgMax = {600, 328};
    } else {
        // All four sides follow from the width alone, so the rectangle keeps its shape whatever
        // the panel's height. A width of 780 puts its left side at 100 and its top at 39.
        const double w = panelWidth > 0 ? panelWidth : 591;
        ImgMin = {w / 7.8, w / 20};
        ImgMax = {w / 1.065, w / 1.948};
    }
    // Equal rectangles mean a zoom factor of 1 and no offset in CsvPtToImgPt.
    ZoomMin = ImgMin;
    ZoomMax = ImgMax;
    ViewCentre = {(ImgMin.X + ImgMax.X) / 2, (ImgMin.Y + ImgMax.Y) / 2};
}

namespace {

// The smaller of two axis scales where both are set, the one that is set otherwise, 1.0 without.
double SmallerNonZero(double sx, double sy)
{
    if (sx == 0 && sy == 0)
        return 1.0;
    if (sx == 0 || sy == 0)
        return sx == 0 ? sy : sx;
    return std::min(sx, sy);
}

// Pixels per data unit along one axis; 0 marks an axis without extent and avoids the division by
// zero.
double AxisScale(long double imgMin, long double imgMax, long double csvMin, long double csvMax)
{
    const long double extent = csvMax - csvMin;
    return extent == 0 ? 0.0 : double((imgMax - imgMin) / extent);
}

}  // namespace

double TSectionChart::Scale(double sx, double sy) const
{
    if (m_params.ScaleChoice == TSectionChartParams::TScaleChoice::SyWhenSmaller)
        return sx > sy ? sy : sx;
    return SmallerNonZero(sx, sy);
}

// Puts the middle of the data on the middle of the image rectangle at one scale for both axes,
// turns Y over and then applies the zoom. With the fixed rectangle (32, 32) to (600, 328), extents
// of 284 by 148 from the origin and no zoom, the scale is 2 and the point (0, 0) lands at (32,
// 328), the lower left corner.
TChartPoint TSectionChart::CsvPtToImgPt(const TChartPoint& p) const
{
    const double s = Scale(AxisScale(ImgMin.X, ImgMax.X, CsvMin.X, CsvMax.X),
                           AxisScale(ImgMin.Y, ImgMax.Y, CsvMin.Y, CsvMax.Y));
    const long double x0 = s * p.X + (ImgMin.X + ImgMax.X) / 2 - s * (CsvMin.X + CsvMax.X) / 2;
    long double y0 = s * p.Y + (ImgMin.Y + ImgMax.Y) / 2 - s * (CsvMin.Y + CsvMax.Y) / 2;
    // Pixel rows grow downwards while elevations grow upwards, so Y is mirrored within the
    // rectangle.
    y0 = ImgMin.Y + ImgMax.Y - y0;
    // The zoom rectangle is compared with the image rectangle: the ratio of their sizes is the
    // zoom, the distance of their middles the offset. Twice the size about the same middle gives
    // factor 2 and offset 0.
    const long double zx = (ZoomMax.X - ZoomMin.X) / (ImgMax.X - ImgMin.X);
    const long double zy = (ZoomMax.Y - ZoomMin.Y) / (ImgMax.Y - ImgMin.Y);
    const long double ox = ((ZoomMin.X + ZoomMax.X) - (ImgMin.X + ImgMax.X)) / 2;
    const long double oy = ((ZoomMin.Y + ZoomMax.Y) - (ImgMin.Y + ImgMax.Y)) / 2;
    const long double x = (x0 - ViewCentre.X) * zx + ViewCentre.X + ox;
    const long double y = (y0 - ViewCentre.Y) * zy + ViewCentre.Y + oy;
    return {static_cast<long double>(Pixel(x)), static_cast<long double>(Pixel(y))};
}

// Takes the mapping back in reverse order: offset and zoom first, then the mirrored Y, then the
// scale. The Y returned is still exaggerated, so callers divide it by VertExaggeration before
// showing it.
TChartPoint TSectionChart::ImgPtToCsvPt(const TChartPoint& q) const
{
    const TChartPoint m{(ImgMin.X + ImgMax.X) / 2, (ImgMin.Y + ImgMax.Y) / 2};
    const long double zx = (ZoomMax.X - ZoomMin.X) / (ImgMax.X - ImgMin.X);
    const long double zy = (ZoomMax.Y - ZoomMin.Y) / (ImgMax.Y - ImgMin.Y);
    const long double ox = ((ZoomMin.X + ZoomMax.X) - (ImgMin.X + ImgMax.X)) / 2;
    const long double oy = ((ZoomMin.Y + ZoomMax.Y) - (ImgMin.Y + ImgMax.Y)) / 2;
    TChartPoint u{(q.X - m.X - ox) / zx + m.X, (q.Y - m.Y - oy) / zy + m.Y};
    const double sx = AxisScale(ImgMin.X, ImgMax.X, CsvMin.X, CsvMax.X);
    const double sy = AxisScale(ImgMin.Y, ImgMax.Y, CsvMin.Y, CsvMax.Y);
    // Used as a divisor below, so it comes from SmallerNonZero, which gives 1 and not 0 when
    // neither axis has an extent.
    const double s = SmallerNonZero(sx, sy);
    u.Y = ImgMin.Y + ImgMax.Y - u.Y;
    return {(u.X - (ImgMin.X + ImgMax.X) / 2 + s * (CsvMin.X + CsvMax.X) / 2) / s,
            (u.Y - (ImgMin.Y + ImgMax.Y) / 2 + s * (CsvMin.Y + CsvMax.Y) / 2) / s};
}

// Rebuilds the chosen pixel lists from the data, which drops whatever MoveStored had done to them.
// An index out of range leaves its list empty.
void TSectionChart::MapPositions(bool current, bool ref1, bool ref2)
{
    auto map = [this](int index, std::vector<TChartPoint>& out) {
        out.clear();
        if (index < 0 || index >= int(Sections.size()))
            return;
        for (const TChartPoint& p : Sections[std::size_t(index)].Points)
            out.push_back(CsvPtToImgPt({p.X, p.Y * VertExaggeration}));
    };
    if (current) {
        map(CurIndex, SectionPts);
        SurveyPts.clear();
        if (CurIndex >= 0 && CurIndex < int(Survey.size()))
            for (const TChartPoint& p : Survey[std::size_t(CurIndex)].Points)
                SurveyPts.push_back(CsvPtToImgPt({p.X, p.Y * VertExaggeration}));
        CalcPts.clear();
        // Laterals and elevations are separate lists; entries without a partner are left out.
        const std::size_t n = std::min(CalcLaterals.size(), CalcElevations.size());
        for (std::size_t j = 0; j < n; ++j)
            CalcPts.push_back(
                CsvPtToImgPt({CalcLaterals[j], CalcElevations[j] * VertExaggeration}));
    }
    if (ref1)
        map(RefIndex1, Ref1Pts);
    if (ref2)
        map(RefIndex2, Ref2Pts);
}

void TSectionChart::Clear(QPainter& painter) const
{
    const QPaintDevice* device = painter.device();
    painter.fillRect(QRect(0, 0, device->width(), device->height()), m_params.Background);
}

// Moves stored pixels in place by the step whose mode flag is on, and leaves them alone when none
// is. Since nothing is mapped from the data, each call adds to the earlier ones, and the caller
// has to move the zoom rectangle by the same step.
void TSectionChart::MoveStored(std::vector<TChartPoint>& pts, std::size_t count, bool calcPoints)
{
    count = std::min(count, pts.size());
    const TSectionChartParams::TRealTimeStep realTime =
        calcPoints ? m_params.RealTimeCalcPoints : m_params.RealTimeSections;
    for (std::size_t i = 0; i < count; ++i) {
        TChartPoint& p = pts[i];
        const bool stepForm =
            StepMode ||
            (RealTimeMode && realTime == TSectionChartParams::TRealTimeStep::StepForm);
        // With a previous view 400 wide, a factor of 1.2 and a centre at 200, x = 300 becomes (300
        // - 200) * 1.2 + 200 = 320.
        if (stepForm)
            p = StepForm(p, PrevViewWidth / 2.0, PrevViewHeight / 2.0, ZoomStepX, ZoomStepY,
                         ViewCentre);
        if (PanMode)
            p = {p.X + PanOffset.X, p.Y + PanOffset.Y};
        // Scales about pixel (0, 0), exactly as RealTimeStep treats the corners of the zoom
        // rectangle.
        if (RealTimeMode && !stepForm)
            p = {p.X * ZoomStepX, p.Y * ZoomStepY};
    }
}

// Fewer than two points draw nothing. Each end goes through Pixel, which bounds coordinates far
// outside the view.
void TSectionChart::DrawPolyline(QPainter& painter, const std::vector<TChartPoint>& pts,
                                 std::size_t count, const QPen& pen) const
{
    painter.setPen(pen);
    count = std::min(count, pts.size());
    for (std::size_t i = 1; i < count; ++i)
        painter.drawLine(Pixel(pts[i - 1].X), Pixel(pts[i - 1].Y), Pixel(pts[i].X),
                         Pixel(pts[i].Y));
}

void TSectionChart::DrawReference(QPainter& painter, int index, std::vector<TChartPoint>& pts,
                                  const QColor& colour)
{
    const auto count = std::size_t(PointCountOf(index));
    MoveStored(pts, count, false);
    DrawPolyline(painter, pts, count, QPen(colour, 1, m_params.RefPenStyle));
}

// Moves each list before drawing it, so it must run once per zoom or pan step.
void TSectionChart::PaintGraph(QPainter& painter)
{
    Clear(painter);
    MoveStored(SectionPts, SectionPts.size(), false);
    // The markers go over the whole line, so that each point shows its marker's colour.
    DrawPolyline(painter, SectionPts, SectionPts.size(),
                 QPen(m_params.LineColour, m_params.LineWidth, Qt::SolidLine));
    for (const TChartPoint& p : SectionPts)
        StampMarker(painter, p, TMarker::Point);
    DrawSurvey(painter);
    // Moved even when the overlay is off, so that the points still fit the sections once it is
    // switched on.
    MoveStored(CalcPts, CalcPts.size(), true);
    if (RefIndex1 >= 0)
        DrawReference(painter, RefIndex1, Ref1Pts, m_params.Ref1Colour);
    if (RefIndex2 >= 0)
        DrawReference(painter, RefIndex2, Ref2Pts, m_params.Ref2Colour);
}

// The surveyed section under the overlay, in the pen the row's markers leave; its own points
// are marked only where they are not the row's nodes.
void TSectionChart::DrawSurvey(QPainter& painter)
{
    // Comes before the test of SurveyOverlay for the same reason: a hidden survey has to follow
    // the zoom too.
    MoveStored(SurveyPts, SurveyPts.size(), false);
    if (!SurveyOverlay)
        return;
    DrawPolyline(painter, SurveyPts, SurveyPts.size(), QPen(m_params.MarkerOutline, 1));
    // Equal counts are taken to mean that the survey's points are the row's nodes, which already
    // have their markers.
    if (SurveyPts.size() == SectionPts.size())
        return;
    for (const TChartPoint& p : SurveyPts) {
        const int x = Pixel(p.X), y = Pixel(p.Y);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::gray);
        painter.drawEllipse(QRect(x - 3, y - 3, 6, 6));
    }
    painter.setBrush(Qt::NoBrush);
}

void TSectionChart::StampMarker(QPainter& painter, const TChartPoint& at, TMarker marker) const
{
    int radius = 5;
    QColor fill = Qt::red, outline = Qt::black;
    if (marker == TMarker::Point) {
        radius = m_params.MarkerRadius;
        fill = m_params.MarkerColour;
        outline = m_params.MarkerOutline;
    } else if (marker == TMarker::CalcPoint) {
        fill = outline = Qt::blue;
    }
    const int x = Pixel(at.X), y = Pixel(at.Y);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(fill);
    painter.drawEllipse(QRect(x - radius, y - radius, 2 * radius, 2 * radius));
    painter.setBrush(Qt::NoBrush);
}

void TSectionChart::DrawCalPt(QPainter& painter) const
{
    for (const TChartPoint& p : CalcPts)
        StampMarker(painter, p, TMarker::CalcPoint);
}

void TSectionChart::CoordView(QPainter& painter) const
{
    // Samples the view a tenth in from its edges. Rows grow downwards, so the lower left corner
    // takes 0.9 of the height, and p2 - p1 is then positive on both axes in an unmirrored view.
    const TChartPoint p1 = ImgPtToCsvPt({0.1L * ViewWidth, 0.9L * ViewHeight});
    const TChartPoint p2 = ImgPtToCsvPt({0.9L * ViewWidth, 0.1L * ViewHeight});
    CreateCoordSyetem(painter, p1, p2);
}

double TSectionChart::NiceStep(double rough)
{
    if (rough >= 10000)
        return 1.0;
    double step = 1e-10;
    for (int k = -10; k <= 3; ++k)
        for (double m : {1.0, 2.0, 5.0}) {
            const double v = m * std::pow(10.0, k);
            if (v <= rough)
                step = v;
        }
    return step;
}

QString TSectionChart::UnitText(int unitIndex)
{
    return unitIndex == 0 ? QStringLiteral("(m)")
                          : unitIndex == 1 ? QStringLiteral("(cm)") : QStringLiteral("(mm)");
}

// Values are in metres, and the factor has to match the unit UnitText prints: 1.25 reads 125 for
// index 1 and 1250 for index 2.
QString TSectionChart::TickLabel(double value, int unitIndex)
{
    const double factor = unitIndex == 0 ? 1.0 : unitIndex == 1 ? 100.0 : 1000.0;
    return QString::number(value * factor, 'g', 15);
}

void TSectionChart::CreateCoordSyetem(QPainter& painter, TChartPoint p1, TChartPoint p2) const
{
    auto legend = [this](int k) {
        const QString& key = m_params.LegendKeys[std::size_t(k)];
        return key.isEmpty() ? QString() : GetLangText(m_params.LegendSection, key);
    };
    const QString legend1 = legend(0), legend2 = legend(1), legend3 = legend(2);
    // The corners come from ImgPtToCsvPt with exaggerated elevations; steps and labels need the
    // real ones.
    p1.Y /= VertExaggeration;
    p2.Y /= VertExaggeration;
    // The sampled corners span 0.8 of the view, here cut into twenty parts. With a view 1000 wide
    // and a span of 80, rX is 4, the step 2, and one step takes 40 * 2 / 4 = 20 pixels.
    const double rX = double(p2.X - p1.X) / 20, rY = double(p2.Y - p1.Y) / 20;
    const double stepX = NiceStep(rX), stepY = NiceStep(rY);
    const double ppsX = (0.8 * ViewWidth / 20) * stepX / rX;
    const double ppsY = (0.8 * ViewHeight / 20) * stepY / rY;
    const double mX = (m_params.AxisMarginX * ViewWidth) / ppsX * stepX;
    const double mY = (m_params.AxisMarginY * ViewHeight) / ppsY * stepY;
    // mX is the margin in data units, so p1.X - mX is the value at the axis origin. The first tick
    // is one step past the multiple nearest to it: 13 - 5 = 8 with step 2 gives (4 + 1) * 2 = 10.
    const double t0X = (std::nearbyint((double(p1.X) - mX) / stepX) + 1) * stepX;
    const double t0Y = (std::nearbyint((double(p1.Y) - mY) / stepY) + 1) * stepY;
    const int ax = Pixel(0.05L * ViewWidth), ay = Pixel(0.95L * ViewHeight);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::blue, 1));
    painter.drawLine(ax - 300, ay, Pixel(m_params.TickSpanX * ppsX), ay);
    painter.drawLine(ax, ay + 300, ax, ay - Pixel(m_params.TickSpanY * ppsY));

    const QColor back = m_params.LabelBackground;
    const int lx = Pixel(m_params.LegendLeft * ViewWidth), ly = Pixel(0.47L * ViewHeight);
    if (!legend1.isEmpty())
        DrawTextAt(painter, lx, ly, legend1, back);
    DrawTextAt(painter, lx, ly + LegendLineStep, legend2, back);
    DrawTextAt(painter, lx - m_params.LegendUnitBack, ly + 2 * LegendLineStep,
               UnitText(UnitIndex), back);
    DrawTextAt(painter, Pixel(0.47L * ViewWidth), Pixel(0.965L * ViewHeight),
               legend3 + UnitText(UnitIndex), back);

    if (m_params.TickPositions == TSectionChartParams::TTickPositions::Stepped) {
        if (rX > 0 && rY > 0 && std::isfinite(t0X) && std::isfinite(t0Y))
            SteppedTicks(painter, t0X, t0Y, stepX, stepY, ppsX, ppsY,
                         {double(p1.X) - mX, double(p1.Y) - mY});
        return;
    }
    // A step that is no finite positive number (a view without extent) draws no ticks.
    auto ticks = [&](double rough, double t0, double step, int span, auto drawTick) {
        if (!(rough > 0) || !std::isfinite(t0))
            return;
        // Starts ten steps early and adds before drawing, so the first tick is t0 - 9 * step and
        // span - 1 ticks are drawn, including ones that may lie outside the view.
        double v = t0 - 10 * step;
        for (int k = 1; k < span; ++k) {
            v += step;
            if (std::fabs(v) < 1e-5)
                v = 0;
            drawTick(TickValue(v, step), IsMajorTick(v, step));
        }
    };
    ticks(rX, t0X, stepX, m_params.TickSpanX, [&](double w, bool major) {
        // The tick goes through the same mapping as the points, so the axis follows zoom and pan.
        const int x = Pixel(CsvPtToImgPt({w, 0}).X);
        painter.setPen(QPen(Qt::blue, 1));
        painter.drawLine(x, ay, x, ay - (major ? 10 : 5));
        if (major)
            DrawTextAt(painter, x, ay - 25, TickLabel(w, UnitIndex), back);
    });
    ticks(rY, t0Y, stepY, m_params.TickSpanY, [&](double w, bool major) {
        // The real elevation needs its exaggeration back, because the mapping expects it.
        const int y = Pixel(CsvPtToImgPt({0, w * VertExaggeration}).Y);
        painter.setPen(QPen(Qt::blue, 1));
        painter.drawLine(ax, y, ax + (major ? 10 : 5), y);
        if (major)
            DrawTextAt(painter, ax + 15, y, TickLabel(w, UnitIndex), back);
    });
}

// Ticks at pixel steps from the first one, whose place follows from the origin's fraction of a
// step: the axes of a view that never refits.
void TSectionChart::SteppedTicks(QPainter& painter, double t0X, double t0Y, double stepX,
                                 double stepY, double ppsX, double ppsY, TChartPoint origin) const
{
    const int ax = Pixel(0.05L * ViewWidth), ay = Pixel(0.95L * ViewHeight);
    const QColor back = m_params.LabelBackground;
    // Distance from the nearest whole step, between -0.5 and 0.5; negative when the origin lies
    // just below that step.
    auto fraction = [](double o, double step) { return o / step - std::nearbyint(o / step); };
    auto run = [&](double t0, double step, int span, double first, double pps, auto drawTick) {
        double v = t0 - 10 * step;
        double at = first - 9 * pps;   // the value T0 + k * step stands at first + k * pps
        for (int k = 1; k < span; ++k) {
            v += step;
            if (std::fabs(v) < 1e-5)
                v = 0;
            drawTick(TickValue(v, step), IsMajorTick(v, step), at);
            at += pps;
        }
    };
    // An origin of 8.5 with step 2 has the fraction 0.25, so the first tick stands 0.75 of a step
    // past the axis, 15 pixels at 20 per step. That is the value 10, the t0X that belongs to this
    // origin.
    const double firstX = ax + std::trunc(ppsX * (1 - fraction(double(origin.X), stepX)));
    run(t0X, stepX, m_params.TickSpanX, firstX, ppsX, [&](double w, bool major, double at) {
        const int x = Pixel(at);
        painter.setPen(QPen(Qt::blue, 1));
        painter.drawLine(x, ay, x, ay - (major ? 10 : 5));
        if (major)
            DrawTextAt(painter, x, ay - 25, TickLabel(w, UnitIndex), back);
    });
    // Vertically the pixel steps run upwards.
    const double firstY = ay - std::trunc(ppsY * (1 - fraction(double(origin.Y), stepY)));
    // The negative pixel step makes the run begin below the axis origin and climb.
    run(t0Y, stepY, m_params.TickSpanY, firstY, -ppsY, [&](double w, bool major, double at) {
        const int y = Pixel(at);
        painter.setPen(QPen(Qt::blue, 1));
        painter.drawLine(ax, y, ax + (major ? 10 : 5), y);
        if (major)
            DrawTextAt(painter, ax + 15, y, TickLabel(w, UnitIndex), back);
    });
}

void TSectionChart::Repaint(QPainter& painter)
{
    PaintGraph(painter);
    if (OverlayOn)
        DrawCalPt(painter);
    // The axes go last, so that their labels cover the lines beneath them.
    CoordView(painter);
}

void TSectionChart::DrawLine(QPainter& painter, bool current, bool ref1, bool ref2)
{
    MapPositions(current, ref1, ref2);
    Repaint(painter);
}

void TSectionChart::DrawL(QPainter& painter)
{
    DrawLine(painter, true, RefIndex1 >= 0, RefIndex2 >= 0);
}

// Paints after a step, from moved positions and not from the data. The zoom rectangle and the mode
// flag must be set before the call, as the axes read the one and MoveStored the other.
void TSectionChart::AfterTransform(QPainter& painter)
{
    PaintGraph(painter);
    if (OverlayOn)
        DrawCalPt(painter);
    if (FlagMode && DrawFlag)
        DrawFlag();
    CoordView(painter);
}

// Applies to the corners the same step MoveStored applies to the points, which keeps axes and
// lines together. Corners without area are refused and the old rectangle stays.
bool TSectionChart::StepZoomRect()
{
    const double halfW = PrevViewWidth / 2.0, halfH = PrevViewHeight / 2.0;
    const TChartPoint min = StepForm(ZoomMin, halfW, halfH, ZoomStepX, ZoomStepY, ViewCentre);
    const TChartPoint max = StepForm(ZoomMax, halfW, halfH, ZoomStepX, ZoomStepY, ViewCentre);
    if (!HasArea(min, max))
        return false;
    ZoomMin = min;
    ZoomMax = max;
    return true;
}

void TSectionChart::RunOther(QPainter& painter)
{
    const TChartPoint saved = ViewCentre;
    // The step form moves points to ViewCentre, so it is the middle of the view for this one step.
    // It is put back afterwards because CsvPtToImgPt zooms about it.
    ViewCentre = {ViewWidth / 2.0L, ViewHeight / 2.0L};
    if (StepZoomRect()) {
        // On for a single paint only; left on, the next repaint would scale the points once more.
        StepMode = true;
        AfterTransform(painter);
        StepMode = false;
    }
    ViewCentre = saved;
    if (m_params.RedrawAfterRunOther) {
        DrawL(painter);
        // The redraw maps the positions anew; the flag markers follow them.
        if (FlagMode && DrawFlag)
            DrawFlag();
    }
}

// Zooms by 1.2 or by its reciprocal, so one click in and one out cancel in size. The clicked point
// is first shifted to the centre, and RunOther then scales.
void TSectionChart::ZoomClick(QPainter& painter, bool zoomIn)
{
    ZoomStepX = ZoomStepY = zoomIn ? ZoomFactor : 1.0 / ZoomFactor;
    // A centre at (316, 180) and a press at (400, 200) give the shift (-84, -20).
    RecentreShift = {ViewCentre.X - PressX, ViewCentre.Y - PressY};
    auto shift = [this](std::vector<TChartPoint>& pts, std::size_t count) {
        count = std::min(count, pts.size());
        for (std::size_t i = 0; i < count; ++i)
            pts[i] = {pts[i].X + RecentreShift.X, pts[i].Y + RecentreShift.Y};
    };
    // Rectangle and lists take the same shift; if one were left out, the points would part from
    // the axes.
    ZoomMin = {ZoomMin.X + RecentreShift.X, ZoomMin.Y + RecentreShift.Y};
    ZoomMax = {ZoomMax.X + RecentreShift.X, ZoomMax.Y + RecentreShift.Y};
    shift(SectionPts, SectionPts.size());
    shift(CalcPts, CalcPts.size());
    shift(SurveyPts, SurveyPts.size());
    if (RefIndex1 >= 0)
        shift(Ref1Pts, std::size_t(PointCountOf(RefIndex1)));
    if (RefIndex2 >= 0)
        shift(Ref2Pts, std::size_t(PointCountOf(RefIndex2)));
    RunOther(painter);
}

void TSectionChart::PanRelease(QPainter& painter, int x, int y)
{
    // A drag from (100, 50) to (130, 40) gives the offset (30, -10). It leaves the rectangle's
    // size alone, so no HasArea test is needed.
    PanOffset = {static_cast<long double>(x - PressX), static_cast<long double>(y - PressY)};
    ZoomMin = {ZoomMin.X + PanOffset.X, ZoomMin.Y + PanOffset.Y};
    ZoomMax = {ZoomMax.X + PanOffset.X, ZoomMax.Y + PanOffset.Y};
    PanMode = true;
    AfterTransform(painter);
    PanMode = false;
}

// Thins out mouse moves: counted from 0, four calls return false and the fifth is due, after which
// the count starts over. It also runs while RealTimeMode is off, but then no call is due.
bool TSectionChart::RealTimeMoveDue()
{
    if (ZoomMoveCount == 5)
        ZoomMoveCount = 0;
    const bool due = ZoomMoveCount == 4 && RealTimeMode;
    ++ZoomMoveCount;
    return due;
}

// RealTimeMode has to be on, or the rectangle would change while MoveStored leaves the points
// where they are.
void TSectionChart::RealTimeStep(QPainter& painter, int y)
{
    const double h = ImageHeight;
    // The distance from the press sets the strength, the direction since the last move decides
    // between growing and shrinking. A press at 100, y = 80 and a height of 400 give 440 / 400 =
    // 1.1 on the way up and its reciprocal on the way down.
    const double u = (std::abs(PressY - y) * 2 + h) / h;
    ZoomStepX = ZoomStepY = y < LastY ? u : 1.0 / u;
    LastY = y;
    const TChartPoint min{ZoomMin.X * ZoomStepX, ZoomMin.Y * ZoomStepY};
    const TChartPoint max{ZoomMax.X * ZoomStepX, ZoomMax.Y * ZoomStepY};
    // Also catches an ImageHeight of 0, whose factor is not finite or is 0.
    if (!HasArea(min, max))
        return;
    ZoomMin = min;
    ZoomMax = max;
    AfterTransform(painter);
}

void TSectionChart::FitZoom(QPainter& painter)
{
    ZoomStepX = ZoomStepY = 1.0;
    // The fit lies in the zoom rectangle alone: a view of 1000 by 500 gets (100, 50) to (900,
    // 450), while ImgMin, ImgMax and ViewCentre stay. DrawL then maps everything from the data
    // with the new extents.
    ZoomMin = {0.1L * ViewWidth, 0.1L * ViewHeight};
    ZoomMax = {0.9L * ViewWidth, 0.9L * ViewHeight};
    FMaxMin();
    DrawL(painter);
}

// Turns a pixel back into data units and takes the exaggeration out of Y: with a factor of 20, a
// mapped 50 is shown as 2.5000.
QString TSectionChart::StatusText(int x, int y) const
{
    const TChartPoint p = ImgPtToCsvPt({static_cast<long double>(x), static_cast<long double>(y)});
    return QStringLiteral("X: %1, Y: %2")
        .arg(QString::number(double(p.X), 'f', 4),
             QString::number(double(p.Y / VertExaggeration), 'f', 4));
}
