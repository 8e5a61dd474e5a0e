#pragma once

#include <QSize>

class QPrinter;

// The system printer as the plot interpreter sees it: whether there is one, its resolution and
// the page size in pixels for a paper and orientation. Tests may hide the printer so that page
// sizes do not depend on the machine.
namespace PlotPrinter {

bool HasSystemPrinter();
// Dots per inch of the system printer; 600 when there is none.
int SystemResolution();
// Printable page size in device pixels of the system printer; false without a printer.
bool SystemPageSize(int pageSizeId, int orientation, QSize& pixels);
// Printable page size in device pixels of a printer.
QSize PageSizeOf(const QPrinter& printer);

// A Windows paper code (8 A3, 9 A4, 11 A5, 12 B4, 13 B5, ...) as a page size id; -1 when
// unknown.
int PageSizeIdOfPaperCode(int code);

void SetSystemPrinterHidden(bool hidden);

} // namespace PlotPrinter

// The printer's capabilities; all 0 on failure.
struct TPrinterCaps {
    int Technology = 0;
    int HorzRes = 0, VertRes = 0;
    int HorzSizeMm = 0, VertSizeMm = 0;
    int DpiX = 0, DpiY = 0;
    int PhysicalWidth = 0, PhysicalHeight = 0;
    int OffsetX = 0, OffsetY = 0;
    int RightMargin = 0, BottomMargin = 0;
};
TPrinterCaps GetPrinterCaps();
