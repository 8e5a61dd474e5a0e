#pragma once

#include "PlotCanvas.h"
#include "PlotDrawer.h"

#include <QRectF>

// The painter drawing set: turns parsed plot commands into canvas calls for bitmaps, printer
// pages and metafiles. Line types, fills and rotations are its own work: shapes are built as
// paths, flattened, turned point by point, filled and then stroked by the dash walker, so that
// every painter target shows the same pixels. Owned by a painter target.
class TPlotGdiDrawer : public TPlotDrawer {
public:
    TPlotCanvas& Canvas() { return m_canvas; }

    void SelectPen(TWinPlot& plot, int pen) override;
    void SetFontFace(TWinPlot& plot, const QString& face) override;
    QString FontFace() const override { return m_canvas.FontFace; }
    void ResetPosition(TWinPlot& plot) override;
    void DrawLine(TWinPlot& plot) override;
    void DrawText(TWinPlot& plot) override;
    void DrawOutlineText(TWinPlot& plot) override;
    void DrawPolygon(TWinPlot& plot) override;
    void DrawBezier(TWinPlot& plot) override;
    void DrawBox(TWinPlot& plot) override;
    void DrawArc(TWinPlot& plot) override;
    void DrawImage(TWinPlot& plot) override;
    bool MeasureText(const QString& text, int pixelHeight, bool japanese,
                     QSizeF& size) const override;

    // Dash walker: from the pen position to (x, y) with the plot's pattern and phase.
    void DashLine(TWinPlot& plot, int x, int y);
    void SetDashPattern(TWinPlot& plot, int pen);
    void StrokePath(TWinPlot& plot, const TPath& path);
    void SetFillBrush(TWinPlot& plot, int fillPen, int backPen);
    // Turns the path by the angle [degrees] about (x0, y0), then flips it when asked and the
    // plot's y axis points up.
    static void RotatePath(const TWinPlot& plot, TPath& path, bool flip, double angle, int x0,
                           int y0);

private:
    struct Pens {
        int outline, fill, back;
    };
    Pens resolvePens(const TWinPlot& plot) const;
    // Fills the path (unless the fill pen's brush is clear) and strokes it with the outline
    // pen's dash pattern; the canvas pen is kept.
    void paintPath(TWinPlot& plot, const TPath& path, const Pens& pens, bool hasFill);
    // The shared shape procedure: turn the path, then paint it with the command's pens.
    void drawShape(TWinPlot& plot, TPath path, bool hasFill, bool rotate);
    void clearBrush();
    // Walks the dash pattern along p0 -> p1 (of length len) from one distance to another.
    void walkDashes(const TWinPlot& plot, QPointF p0, QPointF p1, double len, double from,
                    double to);
    // The page in device units with a margin; lines are dashed only inside it.
    QRectF drawableRect(const TWinPlot& plot) const;

    TPlotCanvas m_canvas;
};
