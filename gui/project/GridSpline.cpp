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

SplineCubic segmentCubic(double x0, double x1, double m0, double m1, double h)
{
    const double c2 = (3.0 * (x1 - x0) / h - 2.0 * m0 - m1) / h;
    const double c3 = (2.0 * (x0 - x1) / h + m0 + m1) / (h * h);
    return {x0, m0, c2, c3};
}

double squaredDistance(const SplinePoint& a, const SplinePoint& b)
{
    const double dx = double(a.X - b.X);
    const double dy = double(a.Y - b.Y);
    return dx * dx + dy * dy;
}

constexpr std::size_t BlockSize = 32;  // samples

// The sample parameters s_0 = 0, s_k+1 = s_k + step as a sampling loop sums them, by blocks of
// BlockSize: the first and the last of each block. They are the same for every segment of a
// spline, so they are summed once, as far as the longest segment needs them.
class SampleParameters {
public:
    explicit SampleParameters(double step) : m_step(step) {}

    double step() const { return m_step; }
    double first(std::size_t block) { return extendedTo(block).first; }
    double last(std::size_t block) { return extendedTo(block).last; }

private:
    struct Block {
        double first, last;
    };

    const Block& extendedTo(std::size_t block)
    {
        while (m_blocks.size() <= block) {
            Block b{m_next, m_next};
            for (std::size_t k = 1; k < BlockSize; ++k)
                b.last += m_step;
            m_next = b.last + m_step;
            m_blocks.push_back(b);
        }
        return m_blocks[block];
    }

    double m_step;
    double m_next = 0.0;  // first parameter of the next block
    std::vector<Block> m_blocks;
};

// The nearest of the samples s = 0, step, 2 step, ... (s < chord) of one segment, found as a
// scan of all of them in order would find it (earliest of equally near ones, none beyond
// 999999.0), but evaluating only the blocks of samples that can hold it. A block's box is the
// cubic's Taylor bound around its first sample, widened by far more than rounding can move a
// computed sample.
class SegmentSampleSearch {
public:
    SegmentSampleSearch(const PlanSpline& spline, int segment, SampleParameters& parameters)
        : m_x(spline.xCubic(segment)), m_y(spline.yCubic(segment)), m_step(parameters.step())
    {
        const double h = spline.chord(segment);
        for (std::size_t b = 0; parameters.first(b) < h; ++b) {
            const double first = parameters.first(b);
            if (parameters.last(b) < h) {
                m_blocks.push_back(boxOf(first, parameters.last(b)));
                m_count += BlockSize;
                continue;
            }
            // The block that reaches the end of the segment.
            double s = first, previous = first;
            std::size_t n = 0;
            do {
                previous = s;
                s += m_step;
                ++n;
            } while (s < h);
            m_blocks.push_back(boxOf(first, previous));
            m_count += n;
            break;
        }
        m_slot.assign(m_blocks.size(), -1);
        for (std::size_t b = 0; b < m_blocks.size(); ++b) {
            if (b % GroupSize == 0)
                m_groups.push_back(m_blocks[b]);
            else
                m_groups.back() = unite(m_groups.back(), m_blocks[b]);
        }
    }

    // Index of the nearest sample to p; -1 when none lies within 999999.0.
    long nearest(const SplinePoint& p)
    {
        if (m_blocks.empty())
            return -1;
        const Probe probe{double(p.X), double(p.Y)};
        // The nearest block of the nearest group gives a distance that the answer cannot
        // exceed; then every block that may hold a sample as near is scanned in sample order.
        std::size_t closestGroup = 0;
        m_groupBound.resize(m_groups.size());
        for (std::size_t g = 0; g < m_groups.size(); ++g) {
            m_groupBound[g] = probe.bound(m_groups[g]);
            if (m_groupBound[g] < m_groupBound[closestGroup])
                closestGroup = g;
        }
        std::size_t closest = closestGroup * GroupSize;
        double nearestBound = probe.bound(m_blocks[closest]);
        for (std::size_t b = closest + 1; b < groupEnd(closestGroup); ++b) {
            const double bound = probe.bound(m_blocks[b]);
            if (bound < nearestBound) {
                nearestBound = bound;
                closest = b;
            }
        }
        double limit = NoSampleDistance * NoSampleDistance;
        scan(closest, p, limit);

        double best = NoSampleDistance * NoSampleDistance;
        long result = -1;
        for (std::size_t g = 0; g < m_groups.size(); ++g) {
            if (m_groupBound[g] > limit)
                continue;
            for (std::size_t b = g * GroupSize; b < groupEnd(g); ++b) {
                if (probe.bound(m_blocks[b]) > limit)
                    continue;
                const long k = scan(b, p, best);
                if (k >= 0)
                    result = k;
            }
        }
        return result;
    }

    SplinePoint sample(long k) const
    {
        const std::size_t b = std::size_t(k) / BlockSize;
        const std::size_t slot = std::size_t(m_slot[b]) * BlockSize;
        const std::size_t at = 2 * (slot + std::size_t(k) % BlockSize);
        return {m_points[at], m_points[at + 1]};
    }

private:
    static constexpr std::size_t GroupSize = 16;  // blocks
    static constexpr double Slack = 1e-9;

    struct Box {
        double s0;              // parameter of the first sample
        double cx, cy, rx, ry;  // centre and half sides
    };

    // The gaps from a point to a box are shrunk by far more than the rounding of the point,
    // the box and the distances, so that a box's bound never exceeds the distance of any of
    // its samples as squaredDistance gives it.
    struct Probe {
        double x, y;
        double bound(const Box& box) const
        {
            const double slack = Slack * (1.0 + std::fabs(x) + std::fabs(y) + std::fabs(box.cx) +
                                          std::fabs(box.cy) + box.rx + box.ry);
            const double dx = std::max(std::fabs(box.cx - x) - box.rx - slack, 0.0);
            const double dy = std::max(std::fabs(box.cy - y) - box.ry - slack, 0.0);
            return dx * dx + dy * dy;
        }
    };

    std::size_t groupEnd(std::size_t g) const
    {
        return std::min(m_blocks.size(), (g + 1) * GroupSize);
    }

    static Box unite(const Box& a, const Box& b)
    {
        const double x0 = std::min(a.cx - a.rx, b.cx - b.rx);
        const double x1 = std::max(a.cx + a.rx, b.cx + b.rx);
        const double y0 = std::min(a.cy - a.ry, b.cy - b.ry);
        const double y1 = std::max(a.cy + a.ry, b.cy + b.ry);
        return {a.s0, (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2};
    }

    // |x(s0 + t) - x(s0)| <= |x'(s0)| w + |x''(s0)| w^2 / 2 + |c3| w^3 for 0 <= t <= w.
    static double reach(const SplineCubic& c, double s0, double w)
    {
        const double slope = (3.0 * c.c3 * s0 + 2.0 * c.c2) * s0 + c.m0;
        const double curve = 3.0 * c.c3 * s0 + c.c2;
        const double scale = std::fabs(c.x0) + std::fabs(c.m0) * s0 +
                             std::fabs(c.c2) * s0 * s0 + std::fabs(c.c3) * s0 * s0 * s0;
        return (std::fabs(slope) + (std::fabs(curve) + std::fabs(c.c3) * w) * w) * w +
               Slack * (1.0 + scale);
    }

    Box boxOf(double s0, double s1) const
    {
        return {s0, m_x.at(s0), m_y.at(s0), reach(m_x, s0, s1 - s0), reach(m_y, s0, s1 - s0)};
    }

    // Scans block b in sample order; returns the sample that got nearer than best, if any.
    long scan(std::size_t b, const SplinePoint& p, double& best)
    {
        const std::size_t first = b * BlockSize;
        const std::size_t last = std::min(m_count, first + BlockSize);
        if (m_slot[b] < 0) {
            m_slot[b] = long(m_points.size() / (2 * BlockSize));
            m_points.resize(m_points.size() + 2 * BlockSize);
            double* out = m_points.data() + m_points.size() - 2 * BlockSize;
            double s = m_blocks[b].s0;
            for (std::size_t k = first; k < last; ++k, s += m_step) {
                *out++ = m_x.at(s);
                *out++ = m_y.at(s);
            }
        }
        long found = -1;
        for (std::size_t k = first; k < last; ++k) {
            const double d = squaredDistance(sample(long(k)), p);
            if (d < best) {
                best = d;
                found = long(k);
            }
        }
        return found;
    }

    SplineCubic m_x, m_y;
    double m_step;
    std::size_t m_count = 0;         // samples of the segment
    std::vector<Box> m_blocks;
    std::vector<Box> m_groups;       // boxes around GroupSize blocks each
    std::vector<double> m_groupBound;
    std::vector<long> m_slot;        // per block: where its evaluated samples are, -1 = not yet
    std::vector<double> m_points;    // x, y of the evaluated blocks
};

} // namespace

PlanSpline::PlanSpline(const std::vector<SplinePoint>& controls)
{
    if (controls.size() < 2)
        return;
    std::vector<double> x, y;
    for (const SplinePoint& p : controls) {
        x.push_back(double(p.X));
        y.push_back(double(p.Y));
    }
    for (std::size_t i = 1; i < controls.size(); ++i) {
        const long double dx = controls[i].X - controls[i - 1].X;
        const long double dy = controls[i].Y - controls[i - 1].Y;
        double h = double(std::sqrt(dx * dx + dy * dy));
        if (std::fabs(h) < MinChord)
            h = 1.0;
        m_chord.push_back(h);
    }
    const std::vector<double> mx = slopes(x, m_chord);
    const std::vector<double> my = slopes(y, m_chord);
    for (std::size_t k = 0; k < m_chord.size(); ++k) {
        m_x.push_back(segmentCubic(x[k], x[k + 1], mx[k], mx[k + 1], m_chord[k]));
        m_y.push_back(segmentCubic(y[k], y[k + 1], my[k], my[k + 1], m_chord[k]));
    }
}

SplinePoint PlanSpline::at(int i, double s) const
{
    const auto k = static_cast<std::size_t>(i);
    return {m_x[k].at(s), m_y[k].at(s)};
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
    SampleParameters parameters(SplineStep);
    for (std::size_t i = 0; i < a; ++i) {
        const std::size_t first = i * q;
        if (first >= b)
            break;
        entries[first] = controls[i];
        const std::size_t last = std::min(first + q, b);  // the segment's rows: first+1 .. last-1
        if (first + 1 >= last)
            continue;
        SegmentSampleSearch search(spline, int(i), parameters);
        for (std::size_t row = first + 1; row < last; ++row) {
            const long k = search.nearest(rows[row]);
            if (k >= 0)
                entries[row] = search.sample(k);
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
    // The gaps are shrunk by far more than the rounding of p, the box and the distances, so
    // that a box's bound never exceeds the distance of any of its samples as squaredDistance
    // gives it.
    const double near = 1.0 + std::fabs(px) + std::fabs(py);
    std::vector<double> bound(m_boxes.size());
    std::size_t closest = 0;
    for (std::size_t b = 0; b < m_boxes.size(); ++b) {
        const Box& box = m_boxes[b];
        const double slack = 1e-9 * (near + std::max(std::fabs(box.minX), std::fabs(box.maxX)) +
                                     std::max(std::fabs(box.minY), std::fabs(box.maxY)));
        const double dx = std::max({box.minX - px - slack, 0.0, px - box.maxX - slack});
        const double dy = std::max({box.minY - py - slack, 0.0, py - box.maxY - slack});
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
