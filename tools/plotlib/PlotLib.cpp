/*
 * Turns drawing calls into text records of a plot-command file, with two-letter codes such as PL
 * or SY in front. Moves and draws go through Plot, which marker outlines, dashed lines and
 * unfilled polygons are broken down into, while texts, numbers and filled polygons write records
 * of their own. Origin, current pen, text continuation point and dash phase stay in the object
 * between calls, so the order of calls changes the drawing. OpenPlot has to come first, and Plot
 * with code 999 last, since it closes the file. FitPlotScale works on the extents that
 * ReportPlotExtent stored.
 */
#include "PlotLib.h"

#include "FixedFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace veks::plot {

using veks::engines::FormatFixed;
using veks::engines::FormatInteger;

namespace {

constexpr float kDegree = 0.0174533f;
constexpr const char* kDefaultFont = "ＭＳ ゴシック";

const char* const kFontTable[9] = {
    "ＭＳ 明朝", "ＭＳ ゴシック", "Arial", "Courier New", "Modern",
    "ＭＳ Ｐゴシック", "ＭＳ Ｐ明朝", "Times New Roman", "Wingdings",
};

std::string R8(float v)
{
    return FormatFixed(static_cast<double>(v), 8, 2);
}

std::string W3(int v)
{
    return FormatInteger(v, 3);
}

std::string W4(int v)
{
    return FormatInteger(v, 4);
}

// The first count characters of a UTF-8 text.
std::string FirstCharacters(const std::string& text, int count)
{
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so they go with their lead byte and
    // the cut cannot split a character. A text shorter than count comes back whole.
    std::size_t p = 0;
    for (int k = 0; k < count && p < text.size(); ++k) {
        ++p;
        while (p < text.size() && (static_cast<unsigned char>(text[p]) & 0xC0) == 0x80)
            ++p;
    }
    return text.substr(0, p);
}

}  // namespace

PlotLib::PlotLib(std::ostream& console) : m_console(console) {}

bool PlotLib::OpenPlot(const std::string& path, int paper, int orientation)
{
    m_factor = 1.0f;
    m_originX = m_originY = 0.0f;
    std::string name = path;
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    m_failed = false;
    if (!m_file.open(name))
        return false;
    // m_pen starts at 0, so on a new object this writes an NP record and gives the file a defined
    // pen.
    NewPen(1);
    SetFont(kDefaultFont);
    m_file.line("FM" + W3(paper) + W3(orientation) + W3(1));
    return m_file.good();
}

void PlotLib::writePL(float x, float y, int code)
{
    m_file.line("PL" + R8(x) + R8(y) + W4(code));
}

// Codes 2 and 3 write a point converted to the page, 777 and 999 write x and y unconverted, and
// 888 resets the origin without a record. The sign is dropped before the choice and matters only
// at the end, where a negative code moves the origin.
void PlotLib::Plot(float x, float y, int code)
{
    const int c = std::abs(code);
    switch (c) {
    case 2:
    case 3:
        writePL(pageX(x), pageY(y), c);
        break;
    case 777:
        writePL(x, y, c);
        break;
    case 888:
        m_originX = m_originY = 0.0f;
        return;
    case 999:
        writePL(x, y, c);
        // The result of the close is kept in m_failed so that good() can still report it
        // afterwards.
        if (!m_file.close())
            m_failed = true;
        m_console << "\n VekS result plot tools\n";
        return;
    default:
        break;
    }
    // The origin moves after the record is written, so the point itself still uses the old one.
    // From origin (0, 0), Plot(25, 40, -3) writes 25.00 40.00, and a following Plot(1, 1, 2) lands
    // on (26, 41).
    if (code < 0) {
        m_originX += x * m_factor;
        m_originY += y * m_factor;
    }
}

void PlotLib::NewPen(int pen)
{
    if (pen == m_pen)
        return;
    m_file.line("NP" + W4(pen));
    m_pen = pen;
}

void PlotLib::writeText(float X, float Y, float H, float angle, const std::string& text)
{
    m_file.line("SY" + R8(X) + R8(Y) + R8(H) + R8(angle) + " \"" + text + "\"");
}

// Moves the continuation point by count half heights along the angle, from (x, y) or, for
// 999, from the continuation point itself.
void PlotLib::advance(float x, float y, float H, float angle, int count)
{
    // A character counts as half its height wide: 3 characters of height 4 at angle 0 move the
    // point 6 to the right.
    const float a = static_cast<float>(count) * H / 2.0f;
    const float fromX = x == 999.0f ? m_nextX : x;
    const float fromY = y == 999.0f ? m_nextY : y;
    m_nextX = fromX + a * std::cos(angle * kDegree);
    m_nextY = fromY + a * std::sin(angle * kDegree);
}

// A count of 0 or more writes that many characters of the text, at most 98; a negative count draws
// the marker numbered -count instead. A coordinate of 999 means the continuation point, separately
// for x and y.
void PlotLib::Symbol(float x, float y, float height, const std::string& text, float angle,
                     int count)
{
    const float H = height * m_factor;
    const float cx = x == 999.0f ? m_nextX : x;
    const float cy = y == 999.0f ? m_nextY : y;
    if (count >= 0)
        writeText(pageX(cx), pageY(cy), H, angle, FirstCharacters(text, std::min(count, 98)));
    else
        CenterSymbol(cx, cy, height, -count);
    advance(x, y, H, angle, count);
}

void PlotLib::SymbolWithin(float x, float y, float height, const std::string& text,
                           float rightEnd)
{
    // The size is in bytes, which equals the characters for plain ASCII. Ten of them at height 4
    // take 20, so with rightEnd 180 the text starts at 160 at the latest.
    const int count = static_cast<int>(text.size());
    const float width = static_cast<float>(count) * height / 2.0f;
    Symbol(std::min(x, rightEnd - width), y, height, text, 0.0f, count);
}

// Marker 1 is a diagonal cross, 2 and 4 a circle of 20 points 18 degrees apart, 3 and 5 a diamond;
// 4 and 5 are filled. The points stay in caller units because Plot and Polygon convert them to the
// page.
void PlotLib::CenterSymbol(float x, float y, float height, int n)
{
    const float r = height / 2.0f;
    if (n == 1) {
        Plot(x - r, y - r, 3);
        Plot(x + r, y + r, 2);
        Plot(x + r, y - r, 3);
        Plot(x - r, y + r, 2);
        return;
    }
    std::vector<float> xs, ys;
    if (n == 2 || n == 4) {
        for (int k = 1; k <= 20; ++k) {
            const float theta = static_cast<float>(18 * k) * kDegree;
            xs.push_back(x + r * std::cos(theta));
            ys.push_back(y + r * std::sin(theta));
        }
    } else if (n == 3 || n == 5) {
        xs = {x - r, x, x + r, x};
        ys = {y, y + r, y, y - r};
    } else {
        m_console << " センターシンボルが未定義" << FormatInteger(-n, 4) << '\n';
        return;
    }
    const int count = static_cast<int>(xs.size());
    if (n == 4 || n == 5) {
        PenHatch(m_pen, -1);
        Polygon(xs, ys, count, m_pen);
    } else {
        // The minus sign only selects the outline branch of Polygon; the lines are drawn with the
        // current pen.
        Polygon(xs, ys, count, -m_pen);
    }
}

// Cuts the digits off instead of rounding, after adding 0.0002 so that a value just below a step
// still reaches it: with two decimals 2.9999 gives 3.00, but 1.999 gives 1.99. In the 14-character
// field the point is the 8th character, so decimals 0 keeps the point and -1 drops it.
std::string PlotLib::NumberText(float value, int decimals)
{
    const int shown = 8 + decimals;  // last position, counted from 1
    const float magnitude = std::fabs(value) + 0.0002f;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%14.6f", static_cast<double>(magnitude));
    std::string s = buf;
    // From eight whole digits on the field grows past 14 characters and the positions no longer
    // fit. Infinity and NaN are padded to 14, so they need their own test. Both cases give
    // asterisks.
    if (!std::isfinite(value) || s.size() > 14)
        return std::string(static_cast<std::size_t>(shown), '*');
    if (s[6] == ' ' && s[7] == '.')
        s[6] = '0';
    const std::size_t first = s.find_first_not_of(' ');
    std::string text = s.substr(first, static_cast<std::size_t>(shown) - first);
    // The sign stands only where a digit shows it.
    if (value < 0 && text.find_first_of("123456789") != std::string::npos)
        text = "-" + text;
    return text;
}

void PlotLib::Number(float x, float y, float height, float value, float angle, int decimals)
{
    const float H = height * m_factor;
    const float cx = x == 999.0f ? m_nextX : x;
    const float cy = y == 999.0f ? m_nextY : y;
    const std::string text = NumberText(value, decimals);
    writeText(pageX(cx), pageY(cy), H, angle, text);
    // The continuation point ends up behind the last digit, so a Symbol at 999, 999 can append a
    // unit.
    advance(x, y, H, angle, static_cast<int>(text.size()));
}

// A positive pen writes one PO record with count and pen, then one per vertex. Zero or a negative
// pen draws the outline with Plot. Both vectors must hold at least count values.
void PlotLib::Polygon(const std::vector<float>& xs, const std::vector<float>& ys, int count,
                      int pen)
{
    if (count <= 0)
        return;
    if (pen > 0) {
        m_file.line("PO" + W4(count) + W4(pen));
        for (int k = 0; k < count; ++k)
            m_file.line("PO" + R8(pageX(xs[k])) + R8(pageY(ys[k])));
        return;
    }
    // Starting with the pen up at the last vertex makes the first draw close the outline.
    Plot(xs[count - 1], ys[count - 1], 3);
    for (int k = 0; k < count; ++k)
        Plot(xs[k], ys[k], 2);
}

// Code 3 starts a new line with a fresh dash; other codes draw on from the last point. The pitch
// is one dash plus one gap, fraction the dash's share of it, and the pitch must be above zero
// because the length is divided by it. The unfinished part of a pitch carries over, so the pattern
// runs on around corners.
void PlotLib::DashedPlot(float x, float y, int code, float pitch, float fraction)
{
    if (code == 3) {
        Plot(x, y, 3);
        m_dashCarried = 0.0f;
        m_dashUp = false;
    } else if (fraction == 1.0f) {
        Plot(x, y, 2);
        m_dashUp = false;
    } else {
        const float dx = x - m_dashX;
        const float dy = y - m_dashY;
        const float L = std::sqrt(dx * dx + dy * dy);
        // A repeated point has no direction to divide by; the dash state stays as it was.
        if (L == 0.0f)
            return;
        const float ux = dx / L;
        const float uy = dy / L;
        const float on = pitch * fraction;
        // Measures from where the open pitch would have begun on this segment's line. With pitch
        // 10 and fraction 0.6, a line from 0 to 25 draws to 6, 16 and 25 and carries 5; going on
        // to 40, the count starts at 20, so the open dash ends at 26.
        const float sx = m_dashX - m_dashCarried * ux;
        const float sy = m_dashY - m_dashCarried * uy;
        const float T = L + m_dashCarried;
        const int N = static_cast<int>(T / pitch);
        m_dashCarried = T - static_cast<float>(N) * pitch;
        for (int k = 1; k <= N; ++k) {
            if (!m_dashUp) {
                const float e = static_cast<float>(k - 1) * pitch + on;
                Plot(sx + e * ux, sy + e * uy, 2);
            }
            const float m = static_cast<float>(k) * pitch;
            Plot(sx + m * ux, sy + m * uy, 3);
            m_dashUp = false;
        }
        const float end = on + static_cast<float>(N) * pitch;
        if (end > T) {
            Plot(x, y, 2);
            m_dashUp = false;
        } else {
            Plot(sx + end * ux, sy + end * uy, 2);
            // Records that the open pitch already has its dash, so the loop's first pass in a
            // later call only moves over the gap.
            m_dashUp = true;
        }
    }
    m_dashX = x;
    m_dashY = y;
}

void PlotLib::PenHatch(int pen, int style)
{
    m_file.line("HT" + W3(pen) + W3(style));
}

void PlotLib::PenColor(int pen, int red, int green, int blue)
{
    auto clamp = [](int v) { return v >= 256 ? 255 : v; };
    m_file.line("CL" + W3(pen) + W3(clamp(red)) + W3(clamp(green)) + W3(clamp(blue)));
}

void PlotLib::SetFont(const std::string& name)
{
    std::string face = name;
    while (!face.empty() && face.back() == ' ')
        face.pop_back();
    m_file.line("SN " + face);
}

void PlotLib::SelectFont(int entry)
{
    // Entries count from 1, and numbers outside 1 to 9 take the nearest end of the table.
    SetFont(kFontTable[std::clamp(entry, 1, 9) - 1]);
}

void PlotLib::DefinePenColors()
{
    PenColor(1, 0, 0, 0);
    PenColor(2, 255, 255, 255);
    PenColor(3, 255, 0, 0);
    PenColor(4, 0, 255, 0);
    PenColor(5, 0, 0, 255);
    PenColor(10, 150, 150, 150);
    // Pairs of pens stepping through blue-green, green and yellow-red.
    for (int k = 0; k < 5; ++k) {
        // Both pens of a pair get the same colour: k = 2 gives pens 15 and 16 the values 0, 102,
        // 153.
        for (int pen = 11 + 2 * k; pen <= 12 + 2 * k; ++pen)
            PenColor(pen, 0, 51 * k, 255 - 51 * k);
    }
    for (int k = 0; k < 2; ++k) {
        for (int pen = 21 + 2 * k; pen <= 22 + 2 * k; ++pen)
            PenColor(pen, 150 * k, 255, 0);
    }
    for (int k = 0; k < 6; ++k) {
        for (int pen = 25 + 2 * k; pen <= 26 + 2 * k; ++pen)
            PenColor(pen, 255, 255 - 51 * k, 0);
    }
    for (int pen = 37; pen <= 41; ++pen)
        PenColor(pen, 255, 0, 0);
    // Comes after the loop on purpose of order: the loop has just written red for pen 37, and this
    // later record gives it blue.
    PenColor(37, 0, 0, 255);
}

void PlotLib::ReportPlotExtent(const std::vector<float>& x, const std::vector<float>& y,
                               int nx, int ny)
{
    auto at = [nx](const std::vector<float>& v, int i, int j) { return v[i + j * nx]; };
    float dsMax = -1e20f, dsMin = 1e20f;
    // Spacing is taken along i from x alone and along j from y alone, between neighbouring nodes.
    for (int i = 0; i < nx - 1; ++i) {
        for (int j = 0; j < ny - 1; ++j) {
            for (float d : {std::fabs(at(x, i + 1, j) - at(x, i, j)),
                            std::fabs(at(y, i, j + 1) - at(y, i, j))}) {
                dsMax = std::max(dsMax, d);
                dsMin = std::min(dsMin, d);
            }
        }
    }
    m_xMax = m_yMax = -1e20f;
    m_xMin = m_yMin = 1e20f;
    for (std::size_t k = 0; k < x.size() && k < y.size(); ++k) {
        m_xMax = std::max(m_xMax, x[k]);
        m_xMin = std::min(m_xMin, x[k]);
        m_yMax = std::max(m_yMax, y[k]);
        m_yMin = std::min(m_yMin, y[k]);
    }
    const std::pair<const char*, float> lines[] = {
        {"ds max(m)", dsMax}, {"ds min(m)", dsMin}, {"plxmax(m)", m_xMax},
        {"plymax(m)", m_yMax}, {"plxmin(m)", m_xMin}, {"plymin(m)", m_yMin},
    };
    for (const auto& [label, value] : lines)
        m_console << label << FormatFixed(value, 15, 4) << '\n';
}

// Needs the extents from ReportPlotExtent. The longer direction decides between a 290 x 210 and a
// 210 x 290 page. Extents of 1000 x 200 with margins 20 and 40 give 270 / 1000 = 0.27 and 110 /
// 200 = 0.55, so the scale is 0.9 x 0.27 = 0.243. It is stored for plotScale() and leaves the
// factor used by Plot alone.
void PlotLib::FitPlotScale(float margin1, float margin2)
{
    const float rx = m_xMax - m_xMin;
    const float ry = m_yMax - m_yMin;
    const bool landscape = rx > ry;
    const float sx = ((landscape ? 290.0f : 210.0f) - margin1) / rx;
    const float sy = ((landscape ? 210.0f : 290.0f) - margin2 - 60.0f) / ry;
    m_plotScale = 0.9f * std::min(sx, sy);
    m_console << "dsc:" << FormatFixed(m_plotScale, 15, 4) << '\n';
}

}  // namespace veks::plot
