/*
 * Translates drawing calls into PDF content operators, passed line by line to the owning document.
 * A shape opens the page if needed, saves the graphics state, writes matrix, line width, dash and
 * colours, then the path and its paint operator, and restores the state. That order matters, since
 * PDF allows no state operators between the start of a path and its painting. Texts take another
 * way: TextOut queues them and FlushText writes them at the end of the page, above the shapes.
 * Fonts and patterns are collected in lists whose indexes become the resource names.
 */
#include "TAcroCanvas.h"

#include "Cp932.h"
#include "TAcrobat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

QByteArray num(double x)
{
    return TAcrobat::FormatReal(x);
}

QByteArray integer(long long v)
{
    return QByteArray::number(v);
}

// Half away from zero; 0 for values out of range.
long long roundAway(double x)
{
    if (!std::isfinite(x) || std::fabs(x) > 9e15)
        return 0;
    return x >= 0 ? (long long)(x + 0.5) : (long long)(x - 0.5);
}

// In the default rounding mode ties go to the even number: 2.5 gives 2 and 3.5 gives 4.
double roundEven(double x)
{
    return std::nearbyint(x);
}

} // namespace

void TAcroCanvas::SetBrush(const BrushRecord& brush)
{
    m_brush = brush;
    PatternKind = 0;
    PatternColor = brush.Color;
    if (brush.Style >= bsHorizontal && brush.Style <= bsDiagCross)
        PatternKind = brush.Style;
}

// The page begins with the first drawing call, so the document's media size must be set before
// that. The Write methods do not call this and rely on an open page or on capturing.
void TAcroCanvas::open()
{
    if (!Owner.PageOpen())
        Owner.BeginVectorPage();
}

void TAcroCanvas::line(const QByteArray& text)
{
    Owner.WriteLine(text);
}

void TAcroCanvas::WriteSave() { line("q"); }
void TAcroCanvas::WriteRestore() { line("Q"); }

void TAcroCanvas::WriteTransform(double a, double b, double c, double d, double e, double f)
{
    line(num(a) + ' ' + num(b) + ' ' + num(c) + ' ' + num(d) + ' ' + num(e) + ' ' + num(f) +
         " cm");
}

void TAcroCanvas::WriteMoveTo(double x, double y) { line(num(x) + ' ' + num(y) + " m"); }
void TAcroCanvas::WriteLineTo(double x, double y) { line(num(x) + ' ' + num(y) + " l"); }

void TAcroCanvas::WriteCurveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    line(num(x1) + ' ' + num(y1) + ' ' + num(x2) + ' ' + num(y2) + ' ' + num(x3) + ' ' +
         num(y3) + " c");
}

void TAcroCanvas::WriteLineWidth(double w) { line(num(w) + " w"); }

void TAcroCanvas::WriteDash(int penStyle, double phase)
{
    // Lengths are written as whole numbers. With the default 30 and 5, psDash gives [30 5] and
    // psDashDot gives [30 5 5 5]; the gap length also serves as the length of a dot. An unknown
    // style writes nothing and leaves the dash in force.
    const QByteArray d = integer(roundAway(DashLength));
    const QByteArray g = integer(roundAway(GapLength));
    const QByteArray p = "] " + integer(roundAway(phase)) + " d";
    switch (penStyle) {
    case psDash: line("[" + d + ' ' + g + p); break;
    case psDot: line("[" + g + ' ' + g + p); break;
    case psDashDot: line("[" + d + ' ' + g + ' ' + g + ' ' + g + p); break;
    case psDashDotDot:
        line("[" + d + ' ' + g + ' ' + g + ' ' + g + ' ' + g + ' ' + g + p);
        break;
    case psSolid:
    case psClear:
    case psInsideFrame: line("[] 0 d"); break;
    default: break;
    }
}

QByteArray TAcroCanvas::RgbText(const QColor& c)
{
    return num(c.red() / 255.0) + ' ' + num(c.green() / 255.0) + ' ' + num(c.blue() / 255.0);
}

void TAcroCanvas::WriteFillColor(const QColor& c) { line(RgbText(c) + " rg "); }
void TAcroCanvas::WriteStrokeColor(const QColor& c) { line(RgbText(c) + " RG "); }
void TAcroCanvas::WriteFillColorSpace(const QByteArray& name) { line(name + " cs"); }

void TAcroCanvas::WritePatternColor(const QColor& c, const QByteArray& name)
{
    line(RgbText(c) + ' ' + name + " scn");
}

void TAcroCanvas::WriteText(const QByteArray& bytes)
{
    QByteArray escaped;
    for (char ch : bytes) {
        // A parenthesis or backslash would otherwise end the PDF string early or start an escape
        // sequence.
        if (ch == '(' || ch == ')' || ch == '\\')
            escaped += '\\';
        escaped += ch;
    }
    line("(" + escaped + ") Tj");
}

void TAcroCanvas::WriteHexText(const QByteArray& bytes)
{
    // In code page 932 the second byte of a character may equal a backslash; as hexadecimal digits
    // it needs no escape.
    line("<" + bytes.toHex().toUpper() + "> Tj");
}

// Returns the index used in the name /P0, /P1 and so on. Entries are matched by PatternKind alone,
// so different tiles need different negative kinds. The list only grows, which keeps indexes
// already written into a page valid.
int TAcroCanvas::FindOrAddPattern()
{
    for (size_t i = 0; i < m_patterns.size(); ++i) {
        if (m_patterns[i].Kind == PatternKind)
            return int(i);
    }
    PatternEntry entry;
    entry.Kind = PatternKind;
    // One bit per pixel and 8 pixels per row make one byte per row, which TAcrobat::patternContent
    // reads.
    if (!m_brush.Bitmap.isNull())
        entry.Tile = m_brush.Bitmap.scaled(8, 8).convertToFormat(QImage::Format_Mono);
    m_patterns.push_back(entry);
    return int(m_patterns.size() - 1);
}

void TAcroCanvas::fillStep()
{
    if (PatternKind != 0) {
        const int i = FindOrAddPattern();
        // The patterns are uncoloured, so the scn operator takes the colour first and then the
        // pattern name. /Cs1 is the colour space that EndVectorPage defines for this, together
        // with the /P names.
        WriteFillColorSpace("/Cs1");
        WritePatternColor(PatternColor, "/P" + integer(i));
    } else {
        WriteFillColor(m_brush.Color);
    }
}

void TAcroCanvas::paintStep()
{
    // Both operators close the path first, so callers may leave out the last side. A clear brush
    // is only stroked, even though a fill colour was written.
    line(m_brush.Style == bsClear ? "s" : "b");
}

// Moves the origin to the centre of the box and turns the axes by Angle, so callers draw around
// (0, 0). The radii are half of the extent less one: x from 10 to 31 gives centre 20.5 and rx 10.
// A box without extent gets radius 0, not a negative one. The saved state stays open; the caller
// must end with WriteRestore.
void TAcroCanvas::beginFrame(int x1, int y1, int x2, int y2, bool fill, double& rx, double& ry)
{
    open();
    const double cx = (x1 + x2) / 2.0;
    const double cy = (y1 + y2) / 2.0;
    rx = std::max(0.0, (std::abs(x1 - x2) - 1) / 2.0);
    ry = std::max(0.0, (std::abs(y1 - y2) - 1) / 2.0);
    WriteSave();
    const double a = Angle / 10.0 * kPi / 180.0;
    WriteTransform(std::cos(a), std::sin(a), -std::sin(a), std::cos(a), cx, cy);
    WriteLineWidth(Pen.Width);
    WriteDash(Pen.Style, 0);
    if (fill)
        fillStep();
    WriteStrokeColor(Pen.Color);
}

void TAcroCanvas::WriteArcSegment(bool first, double cx, double cy, double rx, double ry,
                                  double s, double w)
{
    // A sweep of zero would divide by sin(0) below, so it is written as a single point.
    if (w == 0) {
        const double px = roundEven(cx + rx * std::cos(s));
        const double py = roundEven(cy + ry * std::sin(s));
        if (first)
            WriteMoveTo(px, py);
        WriteLineTo(px, py);
        return;
    }
    const double u = w / 2;
    // The control points are computed for an arc lying evenly about the x axis, half angle u, and
    // then turned by r = s + u so that it runs from s to s + w. For radius 100, s = 0 and a
    // quarter turn, this gives (100, 0), (100, 55), (55, 100) and (0, 100) after rounding.
    const double k = 4.0 / 3.0 * (1 - std::cos(u));
    const double e = std::sin(u) - k * std::cos(u) / std::sin(u);
    const double xs[4] = {std::cos(u), std::cos(u) + k, std::cos(u) + k, std::cos(u)};
    const double ys[4] = {std::sin(u), e, -e, -std::sin(u)};
    const double r = u + s;
    double X[4], Y[4];
    for (int i = 0; i < 4; ++i) {
        const double x = xs[i], y = ys[i];
        // The small subtraction settles ties downward before rounding: 11.5 becomes 11, where
        // rounding to even alone would give 12.
        X[i] = roundEven(cx + rx * (x * std::cos(r) + y * std::sin(r)) - 0.0001);
        Y[i] = roundEven(cy - ry * (-x * std::sin(r) + y * std::cos(r)) - 0.0001);
    }
    if (first)
        WriteMoveTo(X[0], Y[0]);
    WriteCurveTo(X[1], Y[1], X[2], Y[2], X[3], Y[3]);
}

QPoint TAcroCanvas::WriteArc(double cx, double cy, double rx, double ry, double s, double w)
{
    const QPoint start(int(roundEven(cx + rx * std::cos(s))),
                       int(roundEven(cy + ry * std::sin(s))));
    bool first = true;
    // One curve is close to an ellipse only over a short sweep, so the arc is cut into quarters
    // and a rest. A full turn gives three quarters here and the fourth below. A negative sweep
    // writes no curve, but the start point is still returned.
    while (w > kPi / 2) {
        WriteArcSegment(first, cx, cy, rx, ry, s, kPi / 2);
        first = false;
        w -= kPi / 2;
        s += kPi / 2;
    }
    if (w >= 0)
        WriteArcSegment(first, cx, cy, rx, ry, s, w);
    return start;
}

void TAcroCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    double rx, ry;
    beginFrame(x1, y1, x2, y2, true, rx, ry);
    WriteArc(0, 0, rx, ry, 0, 2 * kPi);
    paintStep();
    WriteRestore();
}

void TAcroCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    double rx, ry;
    beginFrame(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), true,
               rx, ry);
    WriteMoveTo(-rx, -ry);
    WriteLineTo(rx, -ry);
    WriteLineTo(rx, ry);
    WriteLineTo(-rx, ry);
    paintStep();
    WriteRestore();
}

void TAcroCanvas::RoundRect(int x1, int y1, int x2, int y2, int w, int h)
{
    const int l = std::min(x1, x2), r = std::max(x1, x2);
    const int t = std::min(y1, y2), b = std::max(y1, y2);
    double rx, ry;
    beginFrame(l, t, r, b, true, rx, ry);
    w = std::clamp(w, 0, r - l);
    h = std::clamp(h, 0, b - t);
    const double a = (w - 1) / 2.0, bb = (h - 1) / 2.0;
    // The outline runs counter-clockwise from the top of the upper left corner: left side, bottom,
    // right side, up to the upper right corner. The top side is drawn when paintStep closes the
    // path. Each corner is one quarter, so it needs no splitting by WriteArc.
    WriteArcSegment(true, -rx + w / 2.0, ry - h / 2.0, a, bb, kPi / 2, kPi / 2);
    WriteLineTo(-rx, -ry + h / 2);
    WriteArcSegment(false, -rx + w / 2.0, -ry + h / 2.0, a, bb, kPi, kPi / 2);
    WriteLineTo(rx - w / 2, -ry);
    WriteArcSegment(false, rx - w / 2.0, -ry + h / 2.0, a, bb, 3 * kPi / 2, kPi / 2);
    WriteLineTo(rx, ry - h / 2);
    WriteArcSegment(false, rx - w / 2.0, ry - h / 2.0, a, bb, 0, kPi / 2);
    paintStep();
    WriteRestore();
}

void TAcroCanvas::arcShape(int x1, int y1, int x2, int y2, float start, float end, Shape shape)
{
    double rx, ry;
    beginFrame(x1, y1, x2, y2, shape != Shape::Arc, rx, ry);
    // Angles are radians. An end before the start means passing through zero: from 3/2 pi to 1/2
    // pi the difference is -pi, and the sweep becomes pi.
    double sweep = double(end) - double(start);
    if (sweep < 0)
        sweep += 2 * kPi;
    const QPoint s = WriteArc(0, 0, rx, ry, start, sweep);
    // The origin is the centre of the box, so a pie goes back to (0, 0) before it returns to the
    // start of the arc. A chord goes there directly.
    if (shape == Shape::Pie)
        WriteLineTo(0, 0);
    if (shape != Shape::Arc)
        WriteLineTo(s.x(), s.y());
    if (shape == Shape::Arc)
        line("S");
    else
        paintStep();
    WriteRestore();
}

void TAcroCanvas::Arc(int x1, int y1, int x2, int y2, float start, float end)
{
    arcShape(x1, y1, x2, y2, start, end, Shape::Arc);
}

void TAcroCanvas::Chord(int x1, int y1, int x2, int y2, float start, float end)
{
    arcShape(x1, y1, x2, y2, start, end, Shape::Chord);
}

void TAcroCanvas::Pie(int x1, int y1, int x2, int y2, float start, float end)
{
    arcShape(x1, y1, x2, y2, start, end, Shape::Pie);
}

void TAcroCanvas::MoveTo(int x, int y)
{
    open();
    CurrentX = x;
    CurrentY = y;
}

// Each line is a path of its own, starting at the current position, so its dashes begin anew;
// phase lets a caller continue the dash pattern of the line before.
void TAcroCanvas::LineTo(int x, int y, double phase)
{
    open();
    WriteSave();
    WriteTransform(1, 0, 0, 1, 0, 0);
    WriteLineWidth(Pen.Width);
    WriteDash(Pen.Style, phase);
    WriteStrokeColor(Pen.Color);
    WriteMoveTo(CurrentX, CurrentY);
    WriteLineTo(x, y);
    line("S");
    WriteRestore();
    CurrentX = x;
    CurrentY = y;
}

void TAcroCanvas::pathShape(const std::vector<QPoint>& p, bool filled, bool bezier)
{
    open();
    if (p.empty())
        return;
    WriteSave();
    WriteTransform(1, 0, 0, 1, 0, 0);
    WriteLineWidth(Pen.Width);
    WriteDash(Pen.Style, 0);
    if (filled)
        fillStep();
    WriteStrokeColor(Pen.Color);
    WriteMoveTo(p[0].x(), p[0].y());
    if (bezier) {
        // Each curve takes two control points and an end point. Points left over at the end are
        // ignored: of 6 points the first 4 are used.
        for (size_t i = 1; i + 2 < p.size(); i += 3)
            WriteCurveTo(p[i].x(), p[i].y(), p[i + 1].x(), p[i + 1].y(), p[i + 2].x(),
                         p[i + 2].y());
    } else {
        for (size_t i = 1; i < p.size(); ++i)
            WriteLineTo(p[i].x(), p[i].y());
    }
    // Filled paths use the even-odd rule, so areas a polygon encloses twice stay empty, like the
    // middle of a five-pointed star drawn in one stroke.
    if (!filled)
        line("S");
    else
        line(m_brush.Style == bsClear ? "s" : "b*");
    WriteRestore();
}

void TAcroCanvas::Polyline(const std::vector<QPoint>& p, bool filled)
{
    pathShape(p, filled, false);
}

void TAcroCanvas::PolyBezier(const std::vector<QPoint>& p, bool filled)
{
    pathShape(p, filled, true);
}

void TAcroCanvas::PolyBezierTo(const std::vector<QPoint>& p, bool filled)
{
    // The curve starts at p[0], not at the current position, which is only moved to the last point
    // afterwards for a following LineTo.
    PolyBezier(p, filled);
    if (!p.empty()) {
        CurrentX = p.back().x();
        CurrentY = p.back().y();
    }
}

void TAcroCanvas::TextOut(int x, int y, const QString& text)
{
    open();
    // Fonts are told apart by name and character set: a Japanese text needs a font that
    // declares the Japanese encoding.
    const auto found = std::find_if(m_fonts.begin(), m_fonts.end(), [this](const FontEntry& f) {
        return f.Name == Font.Name && f.CharSet == Font.CharSet;
    });
    // If nothing was found, the distance to the end is the size of the list and so the index of
    // the entry added next. It is taken first because push_back invalidates the iterator.
    int index = int(found - m_fonts.begin());
    if (found == m_fonts.end())
        m_fonts.push_back({Font.Name, Font.CharSet});
    // Colour, angle and size are copied now, so changes to Pen or Font before the page ends do not
    // reach texts already queued.
    m_texts.push_back({x, y, TextAngle, Pen.Color, index, Font.Size, text});
}

QByteArray TAcroCanvas::TextBytes(const QString& text, int charSet)
{
    if (charSet == 128)
        return Cp932::Encode(text);
    QByteArray bytes;
    // Characters from 256 up have no single byte here and become a question mark; one stored as a
    // surrogate pair becomes two.
    for (QChar c : text)
        bytes += c.unicode() < 256 ? char(c.unicode()) : '?';
    return bytes;
}

// Has to run while the content stream is still open, as EndVectorPage does. The queue is emptied
// for the next page, but the font list stays.
void TAcroCanvas::FlushText()
{
    if (m_texts.empty())
        return;
    line("BT");
    for (const TextEntry& t : m_texts) {
        line("/F" + integer(t.FontIndex) + ' ' + num(t.Size * 1.4) + " Tf");
        WriteFillColor(t.Color);
        const double a = t.Angle / 10.0 * kPi / 180.0;
        // Tm replaces the text matrix instead of adding to it, so each text is placed on its own,
        // whatever came before.
        line(num(std::cos(a)) + ' ' + num(std::sin(a)) + ' ' + num(-std::sin(a)) + ' ' +
             num(std::cos(a)) + ' ' + num(t.X) + ' ' + num(t.Y) + " Tm");
        const int charSet = m_fonts[size_t(t.FontIndex)].CharSet;
        const QByteArray bytes = TextBytes(t.Text, charSet);
        const bool doubleByte =
            charSet == 128 && std::any_of(bytes.begin(), bytes.end(), [](char b) {
                return Cp932::IsLeadByte(static_cast<unsigned char>(b));
            });
        if (doubleByte)
            WriteHexText(bytes);
        else
            WriteText(bytes);
    }
    line("ET");
    m_texts.clear();
}
