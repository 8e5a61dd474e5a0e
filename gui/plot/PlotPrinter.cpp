/*
 * Answers queries about the default printer by building a high-resolution QPrinter for each call
 * and reading its page layout. HasSystemPrinter tests the shared hidden flag, and the other system
 * queries ask it first, so hiding the printer sends them to their fallbacks: 600 dpi, false or all
 * zeros. PageSizeOf works on any printer and ignores the flag.
 */
#include "PlotPrinter.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace PlotPrinter {

namespace {

bool g_hidden = false;

} // namespace

void SetSystemPrinterHidden(bool hidden) { g_hidden = hidden; }

bool HasSystemPrinter()
{
    if (g_hidden)
        return false;
    return !QPrinterInfo::defaultPrinter().isNull();
}

int SystemResolution()
{
    if (!HasSystemPrinter())
        return 600;
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    const int dpi = printer.resolution();
    // A printer that reports no usable resolution is treated like a missing one, so callers can
    // divide by the result.
    return dpi > 0 ? dpi : 600;
}

QSize PageSizeOf(const QPrinter& printer)
{
    return printer.pageLayout().paintRectPixels(printer.resolution()).size();
}

bool SystemPageSize(int pageSizeId, int orientation, QSize& pixels)
{
    if (!HasSystemPrinter())
        return false;
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    // A negative id keeps the printer's own paper, so the -1 of PageSizeIdOfPaperCode can be
    // passed straight in. Orientations other than 1 and 2 are likewise ignored.
    if (pageSizeId >= 0)
        printer.setPageSize(QPageSize(QPageSize::PageSizeId(pageSizeId)));
    if (orientation == 1 || orientation == 2)
        printer.setPageOrientation(orientation == 2 ? QPageLayout::Landscape
                                                    : QPageLayout::Portrait);
    pixels = PageSizeOf(printer);
    // An empty printable area also gives false, but pixels has been overwritten by then.
    return pixels.width() > 0 && pixels.height() > 0;
}

int PageSizeIdOfPaperCode(int code)
{
    switch (code) {
    case 1: case 2: return QPageSize::Letter;
    case 3: return QPageSize::Tabloid;
    case 4: return QPageSize::Ledger;
    case 5: return QPageSize::Legal;
    case 7: return QPageSize::Executive;
    case 8: return QPageSize::A3;
    case 9: case 10: return QPageSize::A4;
    case 11: return QPageSize::A5;
    case 12: return QPageSize::JisB4;
    case 13: return QPageSize::JisB5;
    default: return -1;
    }
}

} // namespace PlotPrinter

TPrinterCaps GetPrinterCaps()
{
    TPrinterCaps caps;
    if (!PlotPrinter::HasSystemPrinter())
        return caps;
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    const int dpi = printer.resolution();
    const QRect paint = printer.pageLayout().paintRectPixels(dpi);
    const QRect full = printer.pageLayout().fullRectPixels(dpi);
    caps.Technology = 2;  // a raster printer
    caps.HorzRes = paint.width();
    caps.VertRes = paint.height();
    caps.HorzSizeMm = int(printer.pageLayout().paintRect(QPageLayout::Millimeter).width());
    caps.VertSizeMm = int(printer.pageLayout().paintRect(QPageLayout::Millimeter).height());
    caps.DpiX = dpi;
    caps.DpiY = dpi;
    caps.PhysicalWidth = full.width();
    caps.PhysicalHeight = full.height();
    caps.OffsetX = paint.left() - full.left();
    caps.OffsetY = paint.top() - full.top();
    // The far margins are what the printable area and the near offset leave over: a sheet 5000
    // wide with 4800 printable and an offset of 120 has a right margin of 80.
    caps.RightMargin = caps.PhysicalWidth - caps.HorzRes - caps.OffsetX;
    caps.BottomMargin = caps.PhysicalHeight - caps.VertRes - caps.OffsetY;
    return caps;
}
