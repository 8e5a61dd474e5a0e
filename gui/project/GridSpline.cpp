#include "GridSpline.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double MinChord = 0.00001;
constexpr double NoSampleDistance = 999999.0;
constexpr std::size_t SamplesPerBox = 256;

// First derivatives m_0 .. m_a of one coordinate: m_0 = m_a = 0 and for the inner points
// h_{i+1} m_{i-1} + 2 (h_i + h_{i+1}) m_i + h_i m_{i+1}
//   = 3 ((x_{i+1} - x_i) h_i / h_{i+1} + (x_i - x_{i-1}) h_{i+1} / h_i),
// by forward elimination and back substitution (h_i is the chord ending at P_i).
std::vector<double> slopes(const std::vector<double>& x, const std::vector<double>& chord)
{
    const std::size_t a = x.size() - 1;
    std::vector<double> m(a + 1, 0.0);
    if (a < 2)
        return m;
    std::vector<double> diag(a + 1, 1.0), upper(a + 1, 0.0), rhs(a + 1, 0.0);
    for (std::size_t i = 1; i < a; ++i) {
        const double hi = chord[i - 1];  // h_i
        const double hn = chord[i];      // h_{i+1}
        const double lower = hn;
        diag[i] = 2.0 * (hi + hn);
        upper[i] = hi;
        rhs[i] = 3.0 * ((x[i + 1] - x[i]) * hi / hn + (x[i] - x[i - 1]) * hn / hi);
        // Row i-1 is already reduced; row 0 is m_0 = 0 with no upper entry.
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

} // namespace

PlanSpline::PlanSpline(const std::vector<SplinePoint>& controls) : m_p(controls)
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

SplinePoint PlanSpline::at(int i, double s) const
{
    const auto k = static_cast<std::size_t>(i);
    const double h = m_chord[k];
    SplinePoint p;
    p.X = segmentValue(double(m_p[k].X), double(m_p[k + 1].X), m_mx[k], m_mx[k + 1], h, s);
    p.Y = segmentValue(double(m_p[k].Y), double(m_p[k + 1].Y), m_my[k], m_my[k + 1], h, s);
    return p;
}

std::vector<SplinePoint> SampleSplineCurve(const std::vector<SplinePoint>& controls,
                                           std::size_t maxSamples)
{
    std::vector<SplinePoint> samples;
    if (controls.size() < 2)
        return samples;
    const PlanSpline spline(controls);
    const auto segments = std::size_t(spline.segmentCount());
    double length = 0;
    for (std::size_t i = 0; i < segments; ++i)
        length += spline.chord(int(i));
    // Each segment adds its end point and, through rounding, possibly one sample more.
    double step = SplineStep;
    if (maxSamples > 3 * segments && length / step + 3.0 * segments > double(maxSamples))
        step = length / double(maxSamples - 3 * segments);
    samples.reserve(std::min(maxSamples, std::size_t(length / step) + 3 * segments));
    for (std::size_t i = 0; i < segments; ++i) {
        const double h = spline.chord(int(i));
        for (double s = 0.0; s <= h && samples.size() + 1 < maxSamples; s += step)
            samples.push_back(spline.at(int(i), s));
        if (samples.size() >= maxSamples)
            break;
        samples.push_back(controls[i + 1]);
    }
    return samples;
}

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
    const PlanSpline spline(controls);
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

NearestSampleIndex::NearestSampleIndex(const std::vector<SplinePoint>& samples)
    : m_samples(samples)
{
    for (std::size_t first = 0; first < samples.size(); first += SamplesPerBox) {
        const std::size_t last = std::min(samples.size(), first + SamplesPerBox);
        Box box{double(samples[first].X), double(samples[first].Y), double(samples[first].X),
                double(samples[first].Y)};
        for (std::size_t k = first + 1; k < last; ++k) {
            box.minX = std::min(box.minX, double(samples[k].X));
            box.maxX = std::max(box.maxX, double(samples[k].X));
            box.minY = std::min(box.minY, double(samples[k].Y));
            box.maxY = std::max(box.maxY, double(samples[k].Y));
        }
        m_boxes.push_back(box);
    }
}

long NearestSampleIndex::nearest(const SplinePoint& p) const
{
    const double px = double(p.X), py = double(p.Y);
    std::vector<double> bound(m_boxes.size());
    std::size_t closest = 0;
    for (std::size_t b = 0; b < m_boxes.size(); ++b) {
        const Box& box = m_boxes[b];
        const double dx = std::max({box.minX - px, 0.0, px - box.maxX});
        const double dy = std::max({box.minY - py, 0.0, py - box.maxY});
        bound[b] = dx * dx + dy * dy;
        if (bound[b] < bound[closest])
            closest = b;
    }
    if (m_boxes.empty())
        return -1;
    // The nearest box gives an upper bound of the distance; every sample at least as near lies
    // in a box whose bound does not exceed it. Scanning those boxes in sample order with a
    // strict comparison keeps the earliest of equally near samples, as a full scan would.
    double limit = NoSampleDistance * NoSampleDistance;
    const std::size_t first = closest * SamplesPerBox;
    const std::size_t last = std::min(m_samples.size(), first + SamplesPerBox);
    for (std::size_t k = first; k < last; ++k)
        limit = std::min(limit, squaredDistance(m_samples[k], p));

    double best = NoSampleDistance * NoSampleDistance;
    long result = -1;
    for (std::size_t b = 0; b < m_boxes.size(); ++b) {
        if (bound[b] > limit)
            continue;
        const std::size_t from = b * SamplesPerBox;
        const std::size_t to = std::min(m_samples.size(), from + SamplesPerBox);
        for (std::size_t k = from; k < to; ++k) {
            const double d = squaredDistance(m_samples[k], p);
            if (d < best) {
                best = d;
                result = long(k);
            }
        }
    }
    return result;
}
