/*
 * Turns the recorded shapes and texts of one page into LWPOLYLINE and TEXT groups on the
 * document's canvas. End lets the base class finish first, then WritePage walks the records in
 * order and passes shapes to addShape and texts to addText, which share the entity prefix and the
 * upward flip of y. Nothing goes to disk here: the groups wait in the canvas until the document
 * writes its ENTITIES section.
 */
#include "PlotDxfTarget.h"

#include "TDrwXFmt.h"

#include <array>
#include <cmath>

namespace {

using Groups = std::vector<std::pair<int, QString>>;

constexpr double kTextHeightOfCell = 0.7;   // capital height of a character cell
constexpr double kPageGap = 0.1;            // between pages, as a part of the page width

// Four decimals with a point as separator in every locale, since QString::number ignores the
// locale.
QString real(double v)
{
    return QString::number(v, 'f', 4);
}

// The nearest of the standard colour numbers 1 to 9 (7 is black on a white sheet).
int colourNumber(const QColor& c)
{
    static const std::array<std::pair<int, QColor>, 9> kColours{{
        {1, QColor(255, 0, 0)},   {2, QColor(255, 255, 0)},   {3, QColor(0, 255, 0)},
        {4, QColor(0, 255, 255)}, {5, QColor(0, 0, 255)},     {6, QColor(255, 0, 255)},
        {7, QColor(0, 0, 0)},     {8, QColor(128, 128, 128)}, {9, QColor(192, 192, 192)},
    }};
    int best = 7;
    // -1 means that nothing has been compared yet. On a tie the lower number stays. For (200, 30,
    // 30), red is at 55² + 30² + 30² = 4825 and grey at 24392, so the result is 1.
    long bestDistance = -1;
    for (const auto& [number, colour] : kColours) {
        const long dr = c.red() - colour.red(), dg = c.green() - colour.green(),
                   db = c.blue() - colour.blue();
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = number;
            bestDistance = distance;
        }
    }
    return best;
}

// Group 0 must stay first, because the document inserts the handle right behind the first group.
Groups entityStart(const char* type, const char* subclass, const QColor& colour)
{
    return {{0, QString::fromLatin1(type)},
            {100, QStringLiteral("AcDbEntity")},
            {8, QStringLiteral("0")},
            {62, QString::number(colourNumber(colour))},
            {100, QString::fromLatin1(subclass)}};
}

void addShape(const TMetafile::Record& r, double dx, double height, TDXFCanvas& canvas)
{
    // A white fill without outline is the sheet itself.
    if (!r.hasPen && (!r.hasBrush || r.brushColor == QColor(Qt::white)))
        return;
    // The pen colour wins; a shape with only a brush becomes an outline in its fill colour.
    const QColor colour = r.hasPen ? r.penColor : r.brushColor;
    for (const QPolygonF& polygon : r.polygons) {
        if (polygon.size() < 2)
            continue;
        Groups g = entityStart("LWPOLYLINE", "AcDbPolyline", colour);
        g.push_back({90, QString::number(polygon.size())});
        g.push_back({70, QString::number(r.closed ? 1 : 0)});
        for (const QPointF& p : polygon) {
            g.push_back({10, real(p.x() + dx)});
            // With a page height of 1000, y = 100 becomes 900.0000.
            g.push_back({20, real(height - p.y())});
        }
        canvas.AddEntity(g);
    }
}

void addText(const TMetafile::Record& r, double dx, double height, TDXFCanvas& canvas)
{
    if (r.text.isEmpty())
        return;
    Groups g = entityStart("TEXT", "AcDbText", r.penColor);
    g.push_back({10, real(r.origin.x() + dx)});
    g.push_back({20, real(height - r.origin.y())});
    g.push_back({30, real(0)});
    // A pixel height of 20 gives 14; a height of 1 would give 0.7 and is raised to 1.
    g.push_back({40, real(std::max(1.0, r.pixelHeight * kTextHeightOfCell))});
    g.push_back({1, r.text});
    g.push_back({50, real(r.angle)});
    g.push_back({7, QStringLiteral("STANDARD")});
    g.push_back({100, QStringLiteral("AcDbText")});
    canvas.AddEntity(g);
}

}  // namespace

void TPlotDxfTarget::End(TWinPlot& plot)
{
    TPlotMetafileTarget::End(plot);
    WritePage(Metafile(), m_document, m_pageIndex);
}

void TPlotDxfTarget::WritePage(const TMetafile& page, TDrwXFmt& document, int pageIndex)
{
    const double height = page.Size.height();
    // With a width of 1000, page index 2 starts at 2 * 1000 * 1.1 = 2200.
    const double dx = pageIndex * page.Size.width() * (1.0 + kPageGap);
    TDXFCanvas& canvas = document.DxfCanvas();
    for (const TMetafile::Record& r : page.Records) {
        if (r.kind == TMetafile::Record::Shape)
            addShape(r, dx, height, canvas);
        else if (r.kind == TMetafile::Record::Text)
            addText(r, dx, height, canvas);
    }
    canvas.CloseEntityFile();
}
