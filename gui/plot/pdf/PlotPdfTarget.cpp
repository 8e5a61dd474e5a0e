/*
 * Turns the records of a drawn page into PDF operators. WritePage sets the media size, has the
 * canvas open a page, then writes shapes and images at once, in record order, while texts are only
 * queued on the canvas. Records count y downward and PDF upward, so y is subtracted from the page
 * height. The canvas's pen, brush and font are shared, so they are set again before they are used.
 */
#include "PlotPdfTarget.h"

#include "TAcrobat.h"

#include <cmath>

namespace {

constexpr double kTextScale = 1.4;  // the canvas writes sizes in points times 1.4

int flip(double y, int height)
{
    return int(std::lround(height - y));
}

std::vector<QPoint> points(const QPolygonF& polygon, int height)
{
    std::vector<QPoint> out;
    out.reserve(size_t(polygon.size()));
    for (const QPointF& p : polygon)
        out.emplace_back(int(std::lround(p.x())), flip(p.y(), height));
    return out;
}

// An inline picture placed on its target rectangle.
void writeImage(const TMetafile::Record& r, int height, TAcrobat& doc)
{
    const QImage rgb = r.image.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull())
        return;
    TAcroCanvas& c = doc.Canvas();
    c.WriteSave();
    // PDF draws an image into the unit square; this matrix stretches that square over the target,
    // with its origin at the lower left corner.
    c.WriteTransform(r.target.width(), 0, 0, r.target.height(), r.target.left(),
                     height - r.target.bottom());
    doc.WriteLine("BI");
    doc.WriteLine("/W " + QByteArray::number(rgb.width()) + " /H " +
                  QByteArray::number(rgb.height()) + " /CS /RGB /BPC 8 /F /AHx ");
    doc.WriteLine("ID");
    QByteArray hex;
    // QImage pads its rows to four bytes, so just width * 3 bytes are taken: 3 pixels are 9 bytes
    // of a 12-byte row.
    for (int y = 0; y < rgb.height(); ++y)
        hex += QByteArray(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3)
                   .toHex()
                   .toUpper();
    doc.WriteLine(hex + ">");
    doc.WriteLine("EI");
    c.WriteRestore();
}

void writeShape(const TMetafile::Record& r, int height, TAcroCanvas& c,
                std::vector<QImage>& tiles)
{
    TAcroCanvas::BrushRecord brush;
    brush.Color = r.brushColor;
    brush.Style = !r.hasBrush ? TAcroCanvas::bsClear
                              : (r.hatch >= 2 ? r.hatch : TAcroCanvas::bsSolid);
    c.SetBrush(brush);
    if (r.hasBrush && !r.tile.isNull()) {
        // Pattern brushes are told apart by their cells.
        size_t i = 0;
        while (i < tiles.size() && tiles[i] != r.tile)
            ++i;
        if (i == tiles.size())
            tiles.push_back(r.tile);
        brush.Bitmap = r.tile;
        // SetBrush resets the pattern kind and colour, so the values for the tile have to follow
        // it. The first tile gets kind -1, the second -2, apart from the hatch kinds 2 to 7.
        c.SetBrush(brush);
        c.PatternKind = -int(i + 1);
        c.PatternColor = QColor(0, 0, 0);
    }
    // A shape without outline is edged in its own fill colour, as thin as the device allows.
    c.Pen.Color = r.hasPen ? r.penColor : r.brushColor;
    c.Pen.Width = r.hasPen ? r.penWidth : 0;
    c.Pen.Style = TAcroCanvas::psSolid;
    for (const QPolygonF& polygon : r.polygons) {
        if (r.closed)
            c.Polygon(points(polygon, height));
        else
            c.Polyline(points(polygon, height));
    }
}

} // namespace

void TPlotPdfTarget::End(TWinPlot& plot)
{
    TPlotMetafileTarget::End(plot);
    WritePage(Metafile(), m_document);
}

void TPlotPdfTarget::WritePage(const TMetafile& page, TAcrobat& document)
{
    const int height = page.Size.height();
    document.MediaWidth = page.Size.width();
    document.MediaHeight = height;
    TAcroCanvas& c = document.Canvas();
    // This opens the page with the media size set above; the operators that writeImage writes
    // would not open one themselves.
    c.MoveTo(0, 0);
    std::vector<QImage> tiles;
    for (const TMetafile::Record& r : page.Records) {
        switch (r.kind) {
        case TMetafile::Record::Shape: writeShape(r, height, c, tiles); break;
        case TMetafile::Record::Image: writeImage(r, height, document); break;
        case TMetafile::Record::Text:
            c.Font.Name = r.family;
            c.Font.CharSet = r.japanese ? 128 : 1;
            // FlushText multiplies by the same factor: a height of 14 is stored as 10 and written
            // as 14. Very small texts keep at least size 1.
            c.Font.Size = std::max(1, int(std::lround(r.pixelHeight / kTextScale)));
            c.TextAngle = int(std::lround(r.angle * 10));
            c.Pen.Color = r.penColor;
            c.TextOut(int(std::lround(r.origin.x())), flip(r.origin.y(), height), r.text);
            break;
        }
    }
}
