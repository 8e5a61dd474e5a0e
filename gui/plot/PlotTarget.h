#pragma once

class TPlotDrawer;
class TWinPlot;

// A drawing target of the plot interpreter: it prepares its page for a play, hands out the
// drawing callbacks, and reacts to page ends and paper forms. Bitmaps and printers are painter
// targets; metafile, PDF and DXF writers add targets of their own. Owned by the caller of the
// entry point.
class TPlotTarget {
public:
    virtual ~TPlotTarget() = default;

    // 1 bitmap, 2 printer, 3 metafile, 4 vector (PDF), 5 vector (DXF).
    virtual int DeviceKind() const = 0;
    // Sets the page size and whatever the target needs before a play; false when it cannot
    // start (the entry point then returns -1).
    virtual bool Begin(TWinPlot& plot) = 0;
    virtual TPlotDrawer* Drawer() = 0;
    // Fills the page with the plot's background colour.
    virtual void ClearBackground(TWinPlot& plot) = 0;
    // A carried-out page end: true when the target starts a new page and the play goes on,
    // false when the play stops.
    virtual bool PageEnd(TWinPlot& plot) = 0;
    // A carried-out paper form (paper size and orientation changed).
    virtual void ApplyPaperForm(TWinPlot& plot) = 0;
    virtual void End(TWinPlot& plot) = 0;
    // True when the target could not take the drawing (a printer that would not open); the
    // entry point then reports failure.
    virtual bool Failed() const { return false; }
};
