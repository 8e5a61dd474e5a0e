#pragma once

#include "PathUtils.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSizeF>
#include <QString>

#include <QTextLayout>

#include <functional>
#include <memory>
#include <vector>

class QPainter;

// The font of a plot text as the canvas makes it.
struct TPlotFontSpec {
    QString Face;
    int Height = 12;  // [pixels]
    bool Japanese = false;
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
    bool operator==(const TPlotFontSpec&) const = default;
};

// A text shaped once in one font: its advance, ascent and descent [pixels] and the laid-out
// line it is drawn from.
struct TPlotShapedText {
    TPlotFontSpec Spec;
    QString Text;
    QFont Font;
    double Width = -1, Ascent = 0, Descent = 0;  // Width -1: nothing shaped yet
    std::unique_ptr<QTextLayout> Layout;
};

// The canvas the painter drawing set draws on: a pen position, a pen, a brush, a font and a
// text alignment over a QPainter, with the line, polygon, path, text and picture operations
// the plot renderer needs. Owned by the painter drawing set; the painter comes from its target
// and may change between pages (a resized bitmap, a new printer page).
class TPlotCanvas {
public:
    enum BrushStyle { Solid = 0, Clear = 1 };  // 2..7 are hatches
    enum TextAlignFlags { TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0, TA_BOTTOM = 8 };

    using PainterSource = std::function<QPainter*()>;
    void SetPainterSource(PainterSource source) { m_source = std::move(source); }
    QPainter* Painter() const { return m_source ? m_source() : nullptr; }

    QColor PenColor{0, 0, 0};
    int PenWidth = 1;
    QColor BrushColor{255, 255, 255};
    int BrushStyle = Solid;
    QImage BrushBitmap;        // a pattern brush when not null
    QString FontFace = QStringLiteral("Tahoma");
    int FontHeight = 12;       // character height [pixels]
    int Escapement = 0;        // tenths of a degree, counter-clockwise
    bool Japanese = false;
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
    QColor FontColor{0, 0, 0};
    int TextAlign = TA_LEFT | TA_TOP;
    QPoint PenPos;

    void MoveTo(int x, int y) { PenPos = QPoint(x, y); }
    void LineTo(int x, int y);
    // Filled with the brush and outlined with the pen.
    void Polygon(const std::vector<QPoint>& points);
    void Polyline(const std::vector<QPoint>& points);
    void FillPath(const TPath& path);
    void FillRect(int x1, int y1, int x2, int y2, const QColor& color);
    void DrawImage(int x, int y, const QImage& image);
    // The canvas positions that land on the target, a pixel wider each side; empty without
    // a painter.
    QRect VisibleRect() const;

    QFont Font() const;
    TPlotFontSpec FontSpec() const;
    // Text at the reference point, aligned and turned as the canvas says, brush clear.
    void TextOut(int x, int y, const QString& text);
    // The outline of a text at the reference point, aligned, not turned.
    TPath TextPath(int x, int y, const QString& text) const;
    // Advance width and cell height [pixels] of a text in the given font.
    QSizeF TextExtent(const TPlotFontSpec& spec, const QString& text) const;

private:
    // The text shaped in the font; the last one is kept, so that measuring, aligning and
    // drawing one command shape it once.
    const TPlotShapedText& shaped(const TPlotFontSpec& spec, const QString& text) const;
    QPointF alignOffset(const TPlotShapedText& shaped) const;
    void preparePen(QPainter& p) const;
    void prepareBrush(QPainter& p) const;

    PainterSource m_source;
    // Fonts of the latest specs with their metrics: a plot's texts share a few.
    struct MadeFont {
        TPlotFontSpec Spec;
        QFont Font;
        double Ascent, Descent;
    };
    const MadeFont& madeFont(const TPlotFontSpec& spec) const;
    mutable std::vector<MadeFont> m_fonts;
    mutable TPlotShapedText m_shaped;
};
