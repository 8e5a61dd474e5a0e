#pragma once

#include <QSizeF>
#include <QString>

class TWinPlot;

// The drawing callbacks of a play: the interpreter hands each command that is to be drawn to
// one of these. The painter set draws bitmaps, printer pages and metafiles; vector targets
// bring their own set. A drawer belongs to its target.
class TPlotDrawer {
public:
    virtual ~TPlotDrawer() = default;

    virtual void SelectPen(TWinPlot& plot, int pen) = 0;
    virtual void SetFontFace(TWinPlot& plot, const QString& face) = 0;
    virtual QString FontFace() const = 0;
    // The pen position goes back to 0, 0 (page start).
    virtual void ResetPosition(TWinPlot& plot) = 0;
    virtual void DrawLine(TWinPlot& plot) = 0;
    virtual void DrawText(TWinPlot& plot) = 0;
    virtual void DrawOutlineText(TWinPlot& plot) = 0;
    virtual void DrawPolygon(TWinPlot& plot) = 0;
    virtual void DrawBezier(TWinPlot& plot) = 0;
    virtual void DrawBox(TWinPlot& plot) = 0;
    virtual void DrawArc(TWinPlot& plot) = 0;
    virtual void DrawImage(TWinPlot& plot) = 0;

    // Measured size of a text in device units at the pixel height, when the drawer can
    // measure; false makes the interpreter estimate.
    virtual bool MeasureText(const QString& text, int pixelHeight, bool japanese,
                             QSizeF& size) const = 0;
};
