/*
 * Draws the calculation grid in plan view, either as coloured blocks with distance labels or, in
 * flag mode, as the sections' marker points. Data runs in a fixed order: UpdateExtents sets the
 * plan extents and the view rectangle, GetAllCoord turns nodes into pixels, GetFlagData places the
 * markers, and PaintGraph paints from these stored results. Panning and zooming change the view
 * rectangle or the zoom step and repeat that sequence without reading the section files again.
 * Section arrays run opposite to grid rows, so row i belongs to section GridRows - 1 - i.
 */
#include "TfrmDrawMesh_GDI.h"

#include "ColumnSpline.h"
#include "ImageSurface.h"
#include "PixelInk.h"
#include "Rprj.h"
#include "ScreenAngles.h"
#include "TMeshGenerateInfo.h"
#include "TRCalcData.h"
#include "TRProject.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace {

TExtPoint ext(long double x, long double y)
{
    return TExtPoint{x, y};
}

TExtPoint topLeft(const TDrawMeshRect& r)
{
    return TExtPoint{r.Left, r.Top};
}

TExtPoint bottomRight(const TDrawMeshRect& r)
{
    return TExtPoint{r.Right, r.Bottom};
}

// The plan-to-pixel transform of one pair of rectangles, worked out once for many points.
class PlanToPixel {
public:
    // Fits the plan rectangle into the pixel rectangle with one scale for both axes, so shapes
    // keep their proportions, and puts centre on centre. Plan 0..100 by 0..50 in pixels 0..400 by
    // 0..300 gives scales 4 and 6; 4 is used, with offsets 0 and 50.
    PlanToPixel(const TExtPoint& csvMin, const TExtPoint& csvMax, const TExtPoint& imgMin,
                const TExtPoint& imgMax)
        : m_flip(imgMin.Y + imgMax.Y)
    {
        // An axis without extent gets scale 0 here as a mark, which also avoids dividing by zero.
        const double sx = csvMax.X != csvMin.X
                              ? double((imgMax.X - imgMin.X) / (csvMax.X - csvMin.X)) : 0.0;
        const double sy = csvMax.Y != csvMin.Y
                              ? double((imgMax.Y - imgMin.Y) / (csvMax.Y - csvMin.Y)) : 0.0;
        // A grid on one line takes the scale of its other axis, as the inverse does.
        m_s = sx > sy ? sy : sx;
        if (sx == 0 || sy == 0)
            m_s = sx == 0 ? sy : sx;
        m_ox = double((imgMin.X + imgMax.X) / 2 - m_s * (csvMin.X + csvMax.X) / 2);
        m_oy = double((imgMin.Y + imgMax.Y) / 2 - m_s * (csvMin.Y + csvMax.Y) / 2);
    }
    TExtPoint operator()(const TExtPoint& p) const
    {
        // Plan y grows upwards and pixel y downwards, so y is mirrored about the middle of the
        // rectangle. In the example above, plan (0, 0) lands on (0, 250) and (100, 50) on (400,
        // 50).
        return ext(std::trunc(m_s * p.X + m_ox), std::trunc(m_flip - (m_s * p.Y + m_oy)));
    }

private:
    long double m_flip;
    double m_s = 0, m_ox = 0, m_oy = 0;
};

QPoint truncated(const TExtPoint& p)
{
    return QPoint(int(std::trunc(p.X)), int(std::trunc(p.Y)));
}

// A pixel that is already whole, converted through double: exact, and without the slow
// rounding-mode switches of an extended-precision conversion.
QPoint whole(const TExtPoint& p)
{
    return QPoint(int(double(p.X)), int(double(p.Y)));
}

// Columns 0 to 8 run through the five colours in turn, 9 to 40 all take the last one, and beyond
// 40 the caller's previous colour is kept.
QColor flagColumnColour(int column, const QColor& previous)
{
    static const QColor colours[] = {Qt::black, Qt::red, QColor(0x00, 0x80, 0x00), Qt::blue,
                                     QColor(0x80, 0x00, 0x80)};
    if (column > 40)
        return previous;
    if (column >= 9)
        return colours[4];
    return colours[column % 5];
}

// The polyline without repeated pixels: the same ink with a fraction of the points.
void withoutRepeats(const std::vector<QPoint>& points, std::vector<QPoint>& out)
{
    out.clear();
    for (const QPoint& p : points)
        if (out.empty() || out.back() != p)
            out.push_back(p);
}

} // namespace

TfrmDrawMesh_GDI::TfrmDrawMesh_GDI(ImageSurface* viewImage, ImageSurface* meshImage)
    : ViewImage(viewImage), MeshImage(meshImage)
{
    // A step of 1 leaves the view rectangle unscaled at the first UpdateExtents.
    StepZoom() = 1.0;
}

TfrmDrawMesh_GDI::~TfrmDrawMesh_GDI() = default;

// DataRect is the view as panned and zoomed so far, while InitialRect, read by FitMin and FitMax,
// is the fitted view used when DataRect is empty.
TExtPoint TfrmDrawMesh_GDI::ImgMin()
{
    return topLeft(DrawMeshFields().DataRect);
}

TExtPoint TfrmDrawMesh_GDI::ImgMax()
{
    return bottomRight(DrawMeshFields().DataRect);
}

void TfrmDrawMesh_GDI::SetImgRect(const TExtPoint& min, const TExtPoint& max)
{
    DrawMeshFields().DataRect = TDrawMeshRect{min.X, min.Y, max.X, max.Y};
}

TExtPoint TfrmDrawMesh_GDI::FitMin()
{
    return topLeft(DrawMeshFields().InitialRect);
}

TExtPoint TfrmDrawMesh_GDI::FitMax()
{
    return bottomRight(DrawMeshFields().InitialRect);
}

void TfrmDrawMesh_GDI::SetFitRect(const TExtPoint& min, const TExtPoint& max)
{
    DrawMeshFields().InitialRect = TDrawMeshRect{min.X, min.Y, max.X, max.Y};
}

// Does the full sequence including the section files. The label font is created here once, and
// DrawDistanceLabels uses it without a check, so this has to run before labels are painted.
void TfrmDrawMesh_GDI::Show()
{
    MeshImage->show();
    MeshImage->raise();
    if (!LabelFont)
        LabelFont = std::make_unique<QFont>(MeshImage->font());
    UpdateExtents();
    readSectionFiles();
    GetAllCoord();
    if (FlagMode())
        GetFlagData();
    PaintGraph();
}

// The surveyed distances come from the step copy (else the data folder's sections); the
// arrays the painting indexes by row from the program folder's grid rows once it has them.
void TfrmDrawMesh_GDI::readSectionFiles()
{
    if (!Project || Project->DataDir.isEmpty())
        return;
    const QString stepCopy = Project->DataDir + "DivideIni/Surface.csv";
    const QString survey =
        QFileInfo(stepCopy).isFile() ? stepCopy : Project->DataDir + "Surface.csv";
    const bool surveyRead = QFileInfo(survey).isFile() && Project->ReadSectionArrays(survey);
    // The surveyed distances are copied out now because reading the second file replaces the
    // contents of SectionArrays.
    if (surveyRead)
        SurveyDistances = SectionArrays.Distance;
    // The first call reads the data folder's rows; once Loaded() is set, later calls take the
    // program folder's file.
    const QString rows = Loaded() ? Project->ProgramDir + "Surface.csv"
                                  : Project->DataDir + "Surface.csv";
    // The file just read needs no second reading, nor a second message when it is damaged.
    if (!(rows == survey && QFileInfo(survey).isFile()))
        LoadFromFile(rows);
    Loaded() = true;
}

void TfrmDrawMesh_GDI::UpdateExtents()
{
    if (Project && !Project->CalcData->Nodes.empty()) {
        const auto& nodes = Project->CalcData->Nodes;
        // Starting from a real node, not from zero, keeps the origin out of the extents when the
        // grid lies far from it. Without nodes the former extents stay.
        CsvMin = CsvMax = ext(nodes[0].X, nodes[0].Y);
        for (const TRCalcDataUnit& u : nodes) {
            if (u.X >= CsvMax.X) CsvMax.X = u.X;
            if (u.Y >= CsvMax.Y) CsvMax.Y = u.Y;
            if (u.X <= CsvMin.X) CsvMin.X = u.X;
            if (u.Y <= CsvMin.Y) CsvMin.Y = u.Y;
        }
    }
    TExtPoint min = ImgMin(), max = ImgMax();
    // A project without a stored view shows the grid fitted.
    if (min.X == max.X || min.Y == max.Y) {
        min = FitMin();
        max = FitMax();
    }
    // The zoom step applies once; the factor stays readable for the annotation layers.
    const long double s = StepZoom();
    // Scales about ZoomCentre, which therefore keeps its place on screen: with centre 300 and step
    // 2, an edge at 100 moves to -100.
    auto scaled = [&](long double v, long double c) { return (v - c) * s + c; };
    min = ext(scaled(min.X, ZoomCentre.X), scaled(min.Y, ZoomCentre.Y));
    max = ext(scaled(max.X, ZoomCentre.X), scaled(max.Y, ZoomCentre.Y));
    SetImgRect(min, max);
    AppliedZoom = StepZoom();
    StepZoom() = 1.0;
    // The reference and view rectangles start out equal, so ImgPtToCsvPt has no shift to undo
    // until one of them is changed.
    ViewRectMin = RefRectMin = min;
    ViewRectMax = RefRectMax = max;
}

// A missing project, path or file counts as nothing to do and returns true; a false result can
// come only from the reader itself.
bool TfrmDrawMesh_GDI::LoadFromFile(const QString& path)
{
    if (!Project || path.isEmpty() || !QFileInfo(path).isFile())
        return true;
    return Project->ReadSectionArrays(path);
}

void TfrmDrawMesh_GDI::GetAllCoord()
{
    GridRows = Project ? Project->CalcData->NI : 0;
    GridColumns = Project ? Project->CalcData->NJ : 0;
    // With fewer nodes than NI * NJ the grid is treated as empty, so the index arithmetic below
    // cannot run past the node list and the painting loops have nothing to draw.
    if (!Project || int(Project->CalcData->Nodes.size()) < GridRows * GridColumns) {
        GridRows = GridColumns = 0;
        GridPixels.clear();
        m_nodePoints.clear();
        return;
    }
    m_nodePoints.resize(std::size_t(GridRows * GridColumns));
    const PlanToPixel toPixel(CsvMin, CsvMax, ImgMin(), ImgMax());
    GridPixels.resize(std::size_t(GridRows));
    for (int i = 0; i < GridRows; ++i) {
        auto& row = GridPixels[std::size_t(i)];
        row.resize(std::size_t(GridColumns));
        for (int j = 0; j < GridColumns; ++j) {
            // Nodes are stored row by row: with 5 columns, row 1 and column 2 is node 7.
            const TRCalcDataUnit& u = Project->CalcData->Nodes[std::size_t(j + i * GridColumns)];
            row[std::size_t(j)] = toPixel(ext(u.X, u.Y));
            m_nodePoints[std::size_t(j + i * GridColumns)] = whole(row[std::size_t(j)]);
        }
    }
}

// Must hold before SectionArrays is indexed by grid row; the labels, the bold rows and the flag
// markers all depend on it.
bool TfrmDrawMesh_GDI::SectionsMatchRows() const
{
    return GridRows > 0 && SectionArrays.SectionCount() == GridRows;
}

// Interpolates between the section's two end points by the share of lateral in the last point's
// lateral. With x1 = 10, x2 = 30 and a last lateral of 40, lateral 10 gives x = 15.
TExtPoint TfrmDrawMesh_GDI::planPointOnSection(int r, long double lateral) const
{
    const TSectionArrays& a = SectionArrays;
    const auto s = std::size_t(r);
    const int last = a.Count[s] - 1;
    const long double lmax =
        last >= 0 && last < int(a.Lateral[s].size()) ? a.Lateral[s][std::size_t(last)] : 0.0L;
    const long double x1 = a.X1[s], y1 = a.Y1[s], x2 = a.X2[s], y2 = a.Y2[s];
    // A section of no width keeps its markers on its first end point.
    if (lmax == 0)
        return ext(x1, y1);
    return ext((lmax * x1 - (x1 - x2) * lateral) / lmax, (lmax * y1 - (y1 - y2) * lateral) / lmax);
}

// Builds the marker lists for the flag view. GetAllCoord must have run for the same view, because
// the final marker of each section is taken from GridPixels. When sections and rows do not match,
// the lists stay empty and nothing is drawn.
void TfrmDrawMesh_GDI::GetFlagData()
{
    FlagIndices.clear();
    FlagPixels.clear();
    FlagPlanPoints.clear();
    FirstPointPlan.clear();
    FirstPointPixel.clear();
    if (!SectionsMatchRows())
        return;
    const TSectionArrays& a = SectionArrays;
    const int ni = GridRows;
    FlagIndices.resize(std::size_t(ni));
    for (int r = 0; r < ni; ++r) {
        const auto s = std::size_t(r);
        const int count = std::min<int>(a.Count[s], int(a.Flags[s].size()));
        // Walks from the last point to the first, so a section's final marker is the one with the
        // lowest point index. Flags outside 1 to 10 are no markers.
        for (int p = count - 1; p >= 0; --p) {
            const int flag = a.Flags[s][std::size_t(p)];
            if (flag >= 1 && flag <= 10)
                FlagIndices[s].push_back(p);
        }
    }
    // The last section sets the marker count for all. If it has 4, a section with 3 is filled up
    // with point 0 and one with 6 loses its last two; paintFlagView needs equal lengths to join
    // markers across sections.
    const std::size_t markers = FlagIndices.back().size();
    const TExtPoint min = ImgMin(), max = ImgMax();
    FlagPixels.resize(std::size_t(ni));
    FlagPlanPoints.resize(std::size_t(ni));
    FirstPointPlan.resize(std::size_t(ni));
    FirstPointPixel.resize(std::size_t(ni));
    for (int r = 0; r < ni; ++r) {
        const auto s = std::size_t(r);
        FlagIndices[s].resize(markers, 0);
        FlagPixels[s].resize(markers);
        FlagPlanPoints[s].resize(markers);
        FirstPointPlan[s] = planPointOnSection(r, a.Lateral[s][0]);
        FirstPointPixel[s] = CsvPtToImgPt(CsvMin, CsvMax, min, max, FirstPointPlan[s]);
        for (std::size_t k = 0; k < markers; ++k) {
            const int p = FlagIndices[s][k];
            FlagPlanPoints[s][k] = planPointOnSection(r, a.Lateral[s][std::size_t(p)]);
            FlagPixels[s][k] = CsvPtToImgPt(CsvMin, CsvMax, min, max, FlagPlanPoints[s][k]);
        }
        // The lowest flag sits on the second node of the section's grid row.
        if (markers > 0 && GridColumns > 1)
            FlagPixels[s].back() = GridPixels[std::size_t(ni - 1 - r)][1];
    }
}

void TfrmDrawMesh_GDI::PaintGraph()
{
    QImage& image = MeshImage->image();
    if (image.isNull())
        return;
    {
        // The inner scope ends the painter before the surface is asked to show the image.
        QPainter painter(&image);
        PaintGraph(painter);
    }
    MeshImage->update();
}

// Takes whatever painter it is given and sizes the white background from that painter's device, so
// it is not tied to MeshImage.
void TfrmDrawMesh_GDI::PaintGraph(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(QPoint(0, 0), painter.device() ? QSize(painter.device()->width(),
                                                                  painter.device()->height())
                                                          : QSize()),
                     Qt::white);
    SkipNextPan() = false;
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    if (FlagMode())
        paintFlagView(painter);
    else
        paintGridView(painter);
}

// Draws one line through the markers of each section, then goes through the markers column by
// column to add the coloured dots.
void TfrmDrawMesh_GDI::paintFlagView(QPainter& painter)
{
    for (const auto& markers : FlagPixels) {
        QPolygon line;
        for (const TExtPoint& p : markers)
            line.append(truncated(p));
        painter.drawPolyline(line);
    }
    if (FlagPixels.empty())
        return;
    const std::size_t columns = FlagPixels[0].size();
    QColor colour = Qt::black;
    for (std::size_t k = 0; k < columns; ++k) {
        QPoint last;
        for (std::size_t r = 0; r < FlagPixels.size(); ++r) {
            const QPoint p = truncated(FlagPixels[r][k]);
            // Only the first and last marker columns are joined from section to section, which
            // gives the two long edges of the figure.
            if ((k == 0 || k + 1 == columns) && r > 0) {
                painter.setPen(QPen(Qt::black, 1));
                painter.drawLine(last, p);
            }
            last = p;
            // The colour is carried from marker to marker because columns beyond 40 reuse the
            // previous one.
            colour = flagColumnColour(int(k), colour);
            painter.setPen(QPen(colour, 1));
            painter.setBrush(colour);
            painter.drawEllipse(QRect(p - QPoint(3, 3), p + QPoint(3, 3)));
            painter.setPen(QPen(Qt::black, 1));
        }
    }
    painter.setBrush(Qt::NoBrush);
}

// The grid: smooth column lines, block colours between them, labels, straight row segments
// (bold on surveyed sections). The block outlines are the column lines themselves, so the
// fills go first and the column lines once over them.
void TfrmDrawMesh_GDI::paintGridView(QPainter& painter)
{
    const int ni = GridRows, nj = GridColumns;
    ColumnPolylines.resize(std::size_t(nj));
    std::vector<std::vector<QPoint>> shown(static_cast<std::size_t>(nj));
    std::vector<QPoint> column;
    for (int j = 0; j < nj; ++j) {
        column.clear();
        for (int i = 0; i < ni; ++i)
            column.push_back(nodePoint(i, j));
        // ColumnPolylines keeps the full curve, while the shortened copy in shown is used for both
        // fills and lines, so that their edges coincide.
        SplinePolyline(column, ColumnPolylines[std::size_t(j)]);
        withoutRepeats(ColumnPolylines[std::size_t(j)], shown[std::size_t(j)]);
    }
    if (!NoBlockFill()) {
        painter.setPen(Qt::NoPen);
        QColor brush = Qt::white;
        std::vector<QPoint> block;
        for (int j = 0; j + 1 < nj; ++j) {
            const auto& next = shown[std::size_t(j + 1)];
            block = shown[std::size_t(j)];
            // The next column is appended backwards so that the outline runs down one side and up
            // the other; in the same direction the polygon would cross itself.
            block.insert(block.end(), next.crbegin(), next.crend());
            // BlockColour leaves the brush alone for an index outside its table, so such a block
            // takes the colour of the one before it.
            BlockColour(SetMeshColor(j), brush);
            painter.setBrush(brush);
            painter.drawPolygon(block.data(), int(block.size()));
        }
        painter.setBrush(Qt::NoBrush);
    }
    {
        PixelInk ink(painter, Qt::black);
        for (const auto& line : shown)
            ink.chain(line.data(), int(line.size()));
    }
    // The labels read Distance by grid row, hence the check that sections and rows match.
    if (!NoLabels() && SectionsMatchRows())
        DrawDistanceLabels(painter);
    const bool bold = SectionsMatchRows();
    {
        // Thin rows go first and the bold ones over them, so a surveyed section is not cut by its
        // neighbours' ink. Without matching sections every row is drawn thin.
        PixelInk ink(painter, Qt::black);
        for (int i = 0; i < ni; ++i)
            if (!(bold && SetPenWidth(i)))
                for (int j = 0; j + 1 < nj; ++j)
                    ink.line(nodePoint(i, j), nodePoint(i, j + 1));
    }
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine));
    QPolygon row(nj);
    for (int i = 0; bold && i < ni; ++i) {
        if (!SetPenWidth(i))
            continue;
        for (int j = 0; j < nj; ++j)
            row[j] = nodePoint(i, j);
        painter.drawPolyline(row);
    }
    painter.setPen(QPen(Qt::black, 1));
}

// A row is bold when its section's distance is among the surveyed ones. The comparison is exact,
// so a distance that differs in its last digit counts as not surveyed. Row 0 of 20 looks up
// section 19.
bool TfrmDrawMesh_GDI::SetPenWidth(int row) const
{
    const int s = GridRows - 1 - row;
    if (s < 0 || s >= SectionArrays.SectionCount())
        return false;
    const double d = SectionArrays.Distance[std::size_t(s)];
    return std::find(SurveyDistances.begin(), SurveyDistances.end(), d) != SurveyDistances.end();
}

// Finds the block holding a mesh column by running sums. For blocks {2, 3, 4}, d is 2 and the
// upper bounds become 4, 7 and 9: columns 0 to 3 give 0, 4 to 6 give 1, 7 and 8 give 2, and
// anything further gives 3.
int TfrmDrawMesh_GDI::SetMeshColor(int column) const
{
    if (!Project)
        return 0;
    const std::vector<int32_t>& block = Project->SurEdit->GenerateInfo->Block;
    if (block.empty())
        return 0;
    const std::size_t m = block.size() - 1;
    // Boundaries counted from the last block back.
    const int d = block[m] - block[0];
    int sum = 0;
    for (std::size_t i = 0; i <= m; ++i) {
        sum += block[i];
        const int c = i < m ? sum + d : sum;
        if (c > column)
            return int(i);
    }
    return int(m) + 1;
}

// Beyond the table every ceil(rows / 190)-th row.
int TfrmDrawMesh_GDI::LabelInterval(int rows)
{
    // Position k in the table means every (k + 1)-th row: 100 rows fall under 108 and give 3. For
    // 2000 rows the formula gives 11.
    static const int upper[] = {36, 72, 108, 144, 180, 288, 500, 700, 900, 1900};
    for (int k = 0; k < 10; ++k)
        if (rows <= upper[k])
            return k + 1;
    return (rows + 189) / 190;
}

// Unit 0, or no project, shows kilometres with three decimals: 1.25 becomes "1.250km", otherwise
// "1250m".
QString TfrmDrawMesh_GDI::DistanceLabel(double km) const
{
    if (!Project || Project->DistanceUnit == 0)
        return QString::number(km, 'f', 3) + "km";
    return QString::number(km * 1000, 'f', 0) + "m";
}

// Returns false and leaves colour untouched for an index outside 0 to 9; paintGridView relies on
// this and ignores the result.
bool TfrmDrawMesh_GDI::BlockColour(int index, QColor& colour)
{
    static const QRgb colours[] = {0xFF80C0, 0x92C0EF, 0xFF8000, 0xFF8080, 0xFF80FF,
                                   0xD6F58B, 0xCDB1CB, 0xE9D596, 0xAFCFCD, 0x95EA9B};
    if (index < 0 || index > 9)
        return false;
    colour = QColor::fromRgb(colours[index]);
    return true;
}

void TfrmDrawMesh_GDI::DrawDistanceLabels(QPainter& painter)
{
    constexpr long double pi = std::numbers::pi_v<long double>;
    // The text size follows the view's width, so labels grow and shrink with the zoom: a width of
    // 850 pixels gives 8.5, a font of 8 points and a gap of 13.6 pixels.
    LabelSize = double((ImgMax().X - ImgMin().X) / 100);
    // A font size must be above zero, so a very narrow view still gets size 1.
    if (std::trunc(LabelSize) < 1)
        LabelSize = 1.0;
    LabelFont->setPointSize(int(std::trunc(LabelSize)));
    LabelGapFactor = 1.6;
    const int ni = GridRows, nj = GridColumns;
    const int every = LabelInterval(ni);
    const long double gap = LabelSize * LabelGapFactor;
    painter.setFont(*LabelFont);
    const QFontMetrics metrics(*LabelFont);
    for (int i = 0; i < ni; i += every) {
        const TExtPoint A = GridPixels[std::size_t(i)][0];
        const TExtPoint B = GridPixels[std::size_t(i)][std::size_t(nj - 1)];
        const long double len = std::hypot(B.X - A.X, B.Y - A.Y);
        // A row whose ends share a pixel has no direction to place a label along, and its length
        // is a divisor below.
        if (len == 0)
            continue;
        const TExtPoint tA = ext(std::trunc(A.X), std::trunc(A.Y));
        const TExtPoint tB = ext(std::trunc(B.X), std::trunc(B.Y));
        // Tenths of a degree, as the font's escapement holds them.
        const long double a = AngleOfVector(tA, tB);
        // Radians become degrees cut to one decimal: 0.5 is 28.647... and gives 28.6.
        const double degrees = -std::trunc(-a * 180 / pi * 10) / 10.0;
        const double d = SectionArrays.Distance[std::size_t(ni - 1 - i)];
        const QString text = DistanceLabel(d);
        const long double w = metrics.horizontalAdvance(text);
        // Goes on from one end of the row, away from the other, by the given number of pixels:
        // from (100, 0), away from (0, 0), by 10 gives (110, 0).
        auto along = [&](const TExtPoint& from, const TExtPoint& away, long double by) {
            return truncated(ext(from.X + (from.X - away.X) * by / len,
                                 from.Y + (from.Y - away.Y) * by / len));
        };
        auto drawAt = [&](const QPoint& origin) {
            painter.save();
            painter.translate(origin);
            painter.rotate(degrees);
            // drawText places the baseline, so the ascent is added to make the origin the text's
            // top left corner. Saving and restoring keeps one label's rotation out of the next.
            painter.drawText(QPoint(0, metrics.ascent()), text);
            painter.restore();
        };
        const QPoint tipB = along(B, A, gap);
        painter.drawLine(truncated(B), tipB);
        drawAt(tipB);
        painter.drawLine(truncated(A), along(A, B, gap));
        // At this end the text starts further out by its own width, leaving room for it before the
        // end of the tick.
        drawAt(along(A, B, gap + w));
    }
}

// Moves the stored view rectangle itself, so successive pans add up. The step is set to 1 first,
// since UpdateExtents would otherwise scale the moved rectangle as well.
void TfrmDrawMesh_GDI::MousePan(const TExtPoint& from, const TExtPoint& to)
{
    PanOffset = ext(to.X - from.X, to.Y - from.Y);
    const TExtPoint min = ImgMin(), max = ImgMax();
    SetImgRect(ext(min.X + PanOffset.X, min.Y + PanOffset.Y),
               ext(max.X + PanOffset.X, max.Y + PanOffset.Y));
    StepZoom() = 1.0;
    UpdateExtents();
    GetAllCoord();
    if (FlagMode())
        GetFlagData();
    PaintGraph();
}

void TfrmDrawMesh_GDI::MouseInOut(const TExtPoint& from, const TExtPoint& to)
{
    const long double h = ViewImage ? ViewImage->height() : 0;
    // The factor grows with the vertical distance against the window height: 150 pixels in a
    // height of 600 give 1.5. Moving up enlarges by it, moving down divides by it, and without a
    // usable height nothing is scaled.
    const long double k = h > 0 ? (2 * std::fabs(from.Y - to.Y) + h) / h : 1.0L;
    const double f = double(to.Y < from.Y ? k : 1 / k);
    // TotalZoom accumulates the steps and serves as the upper limit, while the step alone is what
    // UpdateExtents applies to the rectangle.
    TotalZoom *= f;
    if (TotalZoom > 1000) {
        // Refused: nothing is repainted, and the zoom paths must not rescale by a step.
        TotalZoom = 1000;
        AppliedZoom = 1.0;
        return;
    }
    StepZoom() = f;
    UpdateExtents();
    GetAllCoord();
    if (FlagMode())
        GetFlagData();
    PaintGraph();
}

// Works out the transform anew for each point; GetAllCoord holds one PlanToPixel for the whole
// grid instead.
TExtPoint TfrmDrawMesh_GDI::CsvPtToImgPt(const TExtPoint& csvMin, const TExtPoint& csvMax,
                                         const TExtPoint& imgMin, const TExtPoint& imgMax,
                                         const TExtPoint& point)
{
    return PlanToPixel(csvMin, csvMax, imgMin, imgMax)(point);
}

// Reverses the drawing in two stages: the pixel is carried from the view rectangle back to the
// reference rectangle, then scale, centring and the mirrored y are undone. The choice of scale
// must stay the same as in PlanToPixel, or points read from the screen drift away from the drawn
// grid.
TExtPoint TfrmDrawMesh_GDI::ImgPtToCsvPt(const TExtPoint& csvMin, const TExtPoint& csvMax,
                                         const TExtPoint& refMin, const TExtPoint& refMax,
                                         const TExtPoint& viewMin, const TExtPoint& viewMax,
                                         const TExtPoint& pixel)
{
    // A rectangle of no extent along an axis carries nothing along it.
    auto carry = [](long double p, long double rMin, long double rMax, long double vMin,
                    long double vMax) {
        if (rMax == rMin || vMax == vMin)
            return p;
        // k is how much larger the view is than the reference: for 0..400 shown as 0..800 it is 2,
        // and pixel 600 goes back to 300.
        const double k = double((vMax - vMin) / (rMax - rMin));
        return (rMin + rMax) / 2 + (p - (vMin + vMax) / 2) / k;
    };
    const long double qx = carry(pixel.X, refMin.X, refMax.X, viewMin.X, viewMax.X);
    const long double qy = carry(pixel.Y, refMin.Y, refMax.Y, viewMin.Y, viewMax.Y);
    const double sx = csvMax.X != csvMin.X
                          ? double((refMax.X - refMin.X) / (csvMax.X - csvMin.X)) : 0.0;
    const double sy = csvMax.Y != csvMin.Y
                          ? double((refMax.Y - refMin.Y) / (csvMax.Y - csvMin.Y)) : 0.0;
    double s = sx > sy ? sy : sx;
    // A grid reduced to a single point has no scale at all; 1 keeps the final division defined.
    if (sx == 0 && sy == 0)
        s = 1.0;
    else if (sx == 0 || sy == 0)
        s = sx == 0 ? sy : sx;
    const long double ox = (refMin.X + refMax.X) / 2 - s * (csvMin.X + csvMax.X) / 2;
    const long double oy = (refMin.Y + refMax.Y) / 2 - s * (csvMin.Y + csvMax.Y) / 2;
    // With plan 0..100 by 0..50 in pixels 0..400 by 0..300, pixel (0, 250) gives plan (0, 0)
    // again. Nothing is truncated here, but the forward transform drops fractions, so a round trip
    // can be off by less than a pixel.
    return ext((qx - ox) / s, (((refMin.Y + refMax.Y) - qy) - oy) / s);
}

QPoint TfrmDrawMesh_GDI::CsvPtToImgPt(double x, double y) const
{
    return truncated(CsvPtToImgPt(CsvMin, CsvMax, RefRectMin, RefRectMax, ext(x, y)));
}

QPointF TfrmDrawMesh_GDI::ImgPtToCsvPt(int x, int y) const
{
    const TExtPoint p = ImgPtToCsvPt(CsvMin, CsvMax, RefRectMin, RefRectMax, ViewRectMin,
                                     ViewRectMax, ext(x, y));
    return QPointF(double(p.X), double(p.Y));
}

// Clears just the pending step and runs Show in full, reading the section files again; a stored
// view rectangle and TotalZoom keep their values.
void TfrmDrawMesh_GDI::ResetZoomAndRedraw()
{
    StepZoom() = 1.0;
    Show();
}
