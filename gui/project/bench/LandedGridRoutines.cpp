#include "LandedGridRoutines.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <type_traits>

namespace Landed {

namespace {

constexpr double MinChord = 0.00001;
constexpr double NoSampleDistance = 999999.0;

std::vector<double> slopes(const std::vector<double>& x, const std::vector<double>& chord)
{
    const std::size_t a = x.size() - 1;
    std::vector<double> m(a + 1, 0.0);
    if (a < 2)
        return m;
    std::vector<double> diag(a + 1, 1.0), upper(a + 1, 0.0), rhs(a + 1, 0.0);
    for (std::size_t i = 1; i < a; ++i) {
        const double hi = chord[i - 1];
        const double hn = chord[i];
        const double lower = hn;
        diag[i] = 2.0 * (hi + hn);
        upper[i] = hi;
        rhs[i] = 3.0 * ((x[i + 1] - x[i]) * hi / hn + (x[i] - x[i - 1]) * hn / hi);
        const double factor = lower / diag[i - 1];
        diag[i] -= factor * upper[i - 1];
        rhs[i] -= factor * rhs[i - 1];
    }
    for (std::size_t i = a - 1; i >= 1; --i)
        m[i] = (rhs[i] - upper[i] * m[i + 1]) / diag[i];
    return m;
}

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

class Spline {
public:
    explicit Spline(const std::vector<SplinePoint>& controls) : m_p(controls)
    {
        if (m_p.size() < 2)
            return;
        std::vector<double> x, y;
        for (const SplinePoint& p : m_p) {
            x.push_back(double(p.X));
            y.push_back(double(p.Y));
        }
        for (std::size_t i = 1; i < m_p.size(); ++i) {
            const long double dx = m_p[i].X - m_p[i - 1].X;
            const long double dy = m_p[i].Y - m_p[i - 1].Y;
            double h = double(std::sqrt(dx * dx + dy * dy));
            if (std::fabs(h) < MinChord)
                h = 1.0;
            m_chord.push_back(h);
        }
        m_mx = slopes(x, m_chord);
        m_my = slopes(y, m_chord);
    }

    double chord(int i) const { return m_chord[static_cast<std::size_t>(i)]; }

    SplinePoint at(int i, double s) const
    {
        const auto k = static_cast<std::size_t>(i);
        const double h = m_chord[k];
        SplinePoint p;
        p.X = segmentValue(double(m_p[k].X), double(m_p[k + 1].X), m_mx[k], m_mx[k + 1], h, s);
        p.Y = segmentValue(double(m_p[k].Y), double(m_p[k + 1].Y), m_my[k], m_my[k + 1], h, s);
        return p;
    }

private:
    std::vector<SplinePoint> m_p;
    std::vector<double> m_chord;
    std::vector<double> m_mx, m_my;
};

template <typename Number>
bool parseNumber(const QString& text, Number& value)
{
    const std::string s = text.trimmed().toStdString();
    const std::size_t start = (!s.empty() && s[0] == '+') ? 1 : 0;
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
    if (r.ec != std::errc() || r.ptr != last)
        return false;
    if constexpr (std::is_floating_point_v<Number>) {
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
    return e == -(decimals + 1);
}

}  // namespace

std::vector<SplinePoint> ResampleRowsOnSpline(const std::vector<SplinePoint>& controls,
                                              const std::vector<SplinePoint>& rows)
{
    if (rows.empty())
        return {};
    const std::size_t b = rows.size() - 1;
    std::vector<SplinePoint> entries(rows.begin(), rows.begin() + long(b));
    if (controls.size() < 2)
        return entries;
    const std::size_t a = controls.size() - 1;
    const std::size_t q = b / a;
    const Spline spline(controls);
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
    if (value == 0.0L)
        value = 0.0L;
    if (isDecimalTie(value, decimals))
        value = std::nextafter(value, value > 0 ? std::numeric_limits<long double>::infinity()
                                                : -std::numeric_limits<long double>::infinity());
    char buf[512];
    const int n = std::snprintf(buf, sizeof buf, "%*.*Lf", width, decimals, value);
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
