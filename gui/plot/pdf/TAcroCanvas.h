#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>

#include <vector>

class TAcrobat;

// The drawing surface of a vector PDF document: pen, brush and font records and drawing
// operations that write content-stream operators into the open page of its TAcrobat. Texts
// are queued and written as one text block when the page ends; fonts and fill patterns are
// collected for the whole document. Owned by its TAcrobat.
class TAcroCanvas {
public:
    enum PenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
    enum BrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsBDiagonal, bsFDiagonal,
                      bsCross, bsDiagCross };

    struct PenRecord {
        QColor Color{0, 0, 0};
        int Width = 1;
        int Style = psSolid;
    };
    struct BrushRecord {
        QColor Color{255, 255, 255};
        int Style = bsSolid;
        QImage Bitmap;
    };
    struct FontRecord {
        QString Name = QStringLiteral("Tahoma");
        int CharSet = 1;
        int Size = 8;     // points
    };
    struct FontEntry {
        QString Name;
        int CharSet = 0;
    };
    struct PatternEntry {
        int Kind = 0;
        QImage Tile;      // 8 x 8, one bit per pixel, for tile kinds
    };
    struct TextEntry {
        int X = 0, Y = 0, Angle = 0;
        QColor Color;
        int FontIndex = 0;
        int Size = 0;
        QString Text;
    };

    explicit TAcroCanvas(TAcrobat& owner) : Owner(owner) {}

    PenRecord Pen;
    FontRecord Font;
    const BrushRecord& CurrentBrush() const { return m_brush; }
    // Sets the brush and, from its style, the pattern kind and colour.
    void SetBrush(const BrushRecord& brush);

    int TextAngle = 0;        // tenths of a degree, counter-clockwise
    int Angle = 0;            // rotation of boxed shapes, tenths of a degree
    double DashLength = 30.0;
    double GapLength = 5.0;
    int PatternKind = 0;      // 0 none, 2..7 hatch, < 0 tile of the brush's bitmap
    QColor PatternBackColor{255, 255, 255};
    QColor PatternColor{255, 255, 255};
    TAcrobat& Owner;
    int CurrentX = 0, CurrentY = 0;

    void MoveTo(int x, int y);
    void LineTo(int x, int y, double phase = 0);
    void Polyline(const std::vector<QPoint>& p, bool filled = false);
    void Polygon(const std::vector<QPoint>& p) { Polyline(p, true); }
    void PolyBezier(const std::vector<QPoint>& p, bool filled = false);
    void PolyBezierTo(const std::vector<QPoint>& p, bool filled = false);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Rectangle(int x1, int y1, int x2, int y2);
    void RoundRect(int x1, int y1, int x2, int y2, int w, int h);
    void Arc(int x1, int y1, int x2, int y2, float start, float end);
    void Chord(int x1, int y1, int x2, int y2, float start, float end);
    void Pie(int x1, int y1, int x2, int y2, float start, float end);
    void TextOut(int x, int y, const QString& text);
    void FlushText();

    const std::vector<FontEntry>& FontTable() const { return m_fonts; }
    const std::vector<PatternEntry>& PatternTable() const { return m_patterns; }
    const std::vector<TextEntry>& TextTable() const { return m_texts; }
    int FindOrAddPattern();

    // Operator writers, one line each.
    void WriteSave();
    void WriteRestore();
    void WriteTransform(double a, double b, double c, double d, double e, double f);
    void WriteMoveTo(double x, double y);
    void WriteLineTo(double x, double y);
    void WriteCurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void WriteLineWidth(double w);
    void WriteDash(int penStyle, double phase);
    void WriteFillColor(const QColor& c);
    void WriteStrokeColor(const QColor& c);
    void WriteFillColorSpace(const QByteArray& name);
    void WritePatternColor(const QColor& c, const QByteArray& name);
    void WriteText(const QByteArray& bytes);
    void WriteHexText(const QByteArray& bytes);
    // Arc path about a centre from angle s through sweep w [radians]; the start point.
    QPoint WriteArc(double cx, double cy, double rx, double ry, double s, double w);
    void WriteArcSegment(bool first, double cx, double cy, double rx, double ry, double s,
                         double w);

    static QByteArray RgbText(const QColor& c);
    // The text's bytes in the font's character set: code page 932 for set 128.
    static QByteArray TextBytes(const QString& text, int charSet);

private:
    enum class Shape { Arc, Chord, Pie };
    void open();
    void line(const QByteArray& text);
    void fillStep();
    void paintStep();
    void beginFrame(int x1, int y1, int x2, int y2, bool fill, double& rx, double& ry);
    void arcShape(int x1, int y1, int x2, int y2, float start, float end, Shape shape);
    void pathShape(const std::vector<QPoint>& p, bool filled, bool bezier);

    BrushRecord m_brush;
    std::vector<FontEntry> m_fonts;
    std::vector<PatternEntry> m_patterns;
    std::vector<TextEntry> m_texts;
};
