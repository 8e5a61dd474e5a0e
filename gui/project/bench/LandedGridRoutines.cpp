/*
 * Moves rows of points onto a spline through control points, and formats and parses the numbers of
 * text cells. ResampleRowsOnSpline steps along each segment with Spline, whose points come from
 * segmentValue, and gives the rows between two controls their nearest sample. FormatFixed uses
 * isDecimalTie to push exact halves away from zero before printing, and both parsers share
 * parseNumber.
 */
#include "LandedGridRoutines.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <type_traits>

namespace Landed {

namespace {

constexpr double NoSampleDistance = 999999.0;

// Cubic that runs from x0 with slope m0 at s = 0 to x1 with slope m1 at s = h; h must not be 0.
// With x0 = 0, x1 = 1, both slopes 0 and h = 2, c2 is 0.75 and c3 is -0.25, so s = 1 gives 0.5.
double segmentValue(double x0, double x1, double m0, double m1, double h, double s)
{
    const double c2 = (3.0 * (x1 - x0) / h - 2.0 * m0 - m1) / h;
    const double c3 = (2.0 * (x0 - x1) / h + m0 + m1) / (h * h);
    return ((c3 * s + c2) * s + m0) * s + x0;
}

double squaredDistance(const SplinePoint& a, const SplinePoint& b)
{
    const double dx = double(a.X - b.X);
    const double dy = double(a.Y - b.Y);
    return dx * dx + dy * dy;
}

// The spline's coefficients as the landed code had them (the controls and the slopes at
// them), its cubic rebuilt at every evaluation.
class Spline {
public:
    explicit Spline(const std::vector<SplinePoint>& controls)
        : m_spline(controls), m_controls(controls)
    {
    }

    double chord(int i) const { return m_spline.chord(i); }

    SplinePoint at(int i, double s) const
    {
        const SplineCubic& x = m_spline.xCubic(i);
        const SplineCubic& y = m_spline.yCubic(i);
        const bool last = i + 1 == m_spline.segmentCount();
        // The slope at a segment's end is the starting slope of the next one; the last segment has
        // no next and ends with slope 0.
        const double mx1 = last ? 0.0 : m_spline.xCubic(i + 1).m0;
        const double my1 = last ? 0.0 : m_spline.yCubic(i + 1).m0;
        const SplinePoint& end = m_controls[std::size_t(i) + 1];
        const double h = chord(i);
        return {segmentValue(x.x0, double(end.X), x.m0, mx1, h, s),
                segmentValue(y.x0, double(end.Y), y.m0, my1, h, s)};
    }

private:
    PlanSpline m_spline;
    // A reference, so the controls must outlive the Spline.
    const std::vector<SplinePoint>& m_controls;
};

template <typename Number>
bool parseNumber(const QString& text, Number& value)
{
    const std::string s = text.trimmed().toStdString();
    const std::size_t start = (!s.empty() && s[0] == '+') ? 1 : 0;
    // from_chars takes no plus sign, so one is skipped above; without this test "+-5" would then
    // read as -5.
    if (start >= s.size() || (start == 1 && (s[1] == '-' || s[1] == '+')))
        return false;
    Number v = 0;
    const char* first = s.data() + start;
    const char* last = s.data() + s.size();
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<Number>)
        r = std::from_chars(first, last, v, std::chars_format::general);
    else
        r = std::from_chars(first, last, v, 10);
    // Requires the whole text to be used, so "12abc" fails, as does "1.5" for an integer. value is
    // untouched on failure.
    if (r.ec != std::errc() || r.ptr != last)
        return false;
    if constexpr (std::is_floating_point_v<Number>) {
        // from_chars also accepts "inf" and "nan", which are refused here.
        if (!std::isfinite(v))
            return false;
    }
    value = v;
    return true;
}

bool isDecimalTie(long double value, int decimals)
{
    if (value == 0.0L || !std::isfinite(value))
        return false;
    int e = 0;
    const long double f = std::frexp(std::fabs(value), &e);
    constexpr int bits = std::numeric_limits<long double>::digits;
    unsigned long long m = static_cast<unsigned long long>(std::ldexp(f, bits));
    e -= bits;
    while (m != 0 && (m & 1ULL) == 0) {
        m >>= 1;
        ++e;
    }
    // The value is now m * 2^e with m odd. Times 10^decimals it ends in exactly one half only when
    // e is -(decimals + 1): 0.125 is 1 * 2^-3, a tie at 2 decimals.
    return e == -(decimals + 1);
}

}  // namespace

std::vector<SplinePoint> ResampleRowsOnSpline(const std::vector<SplinePoint>& controls,
                                              const std::vector<SplinePoint>& rows)
{
    if (rows.empty())
        return {};
    const std::size_t b = rows.size() - 1;
    // The last row is left out of the result. Rows that no segment reaches keep their input
    // position.
    std::vector<SplinePoint> entries(rows.begin(), rows.begin() + long(b));
    if (controls.size() < 2)
        return entries;
    const std::size_t a = controls.size() - 1;
    // Rows per segment: 21 rows and 3 controls give b = 20, a = 2 and q = 10, so the controls land
    // on rows 0 and 10 with 9 inner rows after each.
    const std::size_t q = b / a;
    const Spline spline(controls);
    // Squared to compare with squaredDistance; a row with no sample nearer than this keeps its
    // input position.
    const double noSample = NoSampleDistance * NoSampleDistance;
    for (std::size_t i = 0; i < a; ++i) {
        const std::size_t first = i * q;
        if (first >= b)
            break;
        entries[first] = controls[i];
        const std::size_t inner = q > 0 ? q - 1 : 0;
        std::vector<double> best(inner, noSample);
        const double h = spline.chord(int(i));
        for (double s = 0.0; s < h && inner > 0; s += SplineStep) {
            const SplinePoint c = spline.at(int(i), s);
            for (std::size_t k = 0; k < inner; ++k) {
                const std::size_t row = first + 1 + k;
                if (row >= b)
                    break;
                const double d = squaredDistance(c, rows[row]);
                // Strictly less, so the earlier of two equally near samples wins.
                if (d < best[k]) {
                    best[k] = d;
                    entries[row] = c;
                }
            }
        }
    }
    return entries;
}

QString FormatFixed(long double value, int width, int decimals)
{
    // Turns -0.0 into 0.0, so that no minus sign is printed.
    if (value == 0.0L)
        value = 0.0L;
    // One step away from zero makes printf round the half outward: 0.125 at 2 decimals gives 0.13,
    // where half-to-even would give 0.12.
    if (isDecimalTie(value, decimals))
        value = std::nextafter(value, value > 0 ? std::numeric_limits<long double>::infinity()
                                                : -std::numeric_limits<long double>::infinity());
    char buf[512];
    const int n = std::snprintf(buf, sizeof buf, "%*.*Lf", width, decimals, value);
    // snprintf returns the length it needed, so a result of 512 or more means the text was cut,
    // and an empty string is returned instead.
    return n < 0 || n >= int(sizeof buf) ? QString() : QString::fromLatin1(buf, n);
}

bool ParseReal(const QString& text, double& value)
{
    return parseNumber(text, value);
}

bool ParseInteger(const QString& text, int& value)
{
    return parseNumber(text, value);
}

}  // namespace Landed
