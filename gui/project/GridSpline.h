#pragma once

#include <vector>

// The generator's smooth curves through plan points: a cubic spline in the chord-length
// parameter with zero slope at both ends, sampled every 0.005 plan units, and the searches
// that move grid points onto it. Plain functions; the project's grid operations call them.

struct SplinePoint {
    long double X = 0;
    long double Y = 0;
};

constexpr double SplineStep = 0.005;  // sampling step along a segment [m]
// Upper bound of one dense sample list; a longer curve is sampled up to this many points.
constexpr std::size_t MaxSplineSamples = 9'999'999;

// One coordinate of one spline segment: x(s) = ((c3 s + c2) s + m0) s + x0.
struct SplineCubic {
    double x0, m0, c2, c3;
    double at(double s) const { return ((c3 * s + c2) * s + m0) * s + x0; }
};

// Coefficients of the spline through P0 .. Pa (a >= 1), computed once per segment.
class PlanSpline {
public:
    explicit PlanSpline(const std::vector<SplinePoint>& controls);

    int segmentCount() const { return static_cast<int>(m_chord.size()); }
    // Chord length of segment i (from P_i to P_i+1); a vanishing chord counts as 1.0.
    double chord(int i) const { return m_chord[static_cast<std::size_t>(i)]; }
    // Point of segment i at parameter s (0 <= s <= chord(i)).
    SplinePoint at(int i, double s) const;
    const SplineCubic& xCubic(int i) const { return m_x[static_cast<std::size_t>(i)]; }
    const SplineCubic& yCubic(int i) const { return m_y[static_cast<std::size_t>(i)]; }

private:
    std::vector<double> m_chord;
    std::vector<SplineCubic> m_x, m_y;  // per segment
};

// Dense samples: per segment the points at s = 0, 0.005, ... while s <= chord, then the
// segment's end point. A curve too long for maxSamples points at that step is sampled with
// the smallest step that keeps it within them, so the whole curve is always covered.
std::vector<SplinePoint> SampleSplineCurve(const std::vector<SplinePoint>& controls,
                                           std::size_t maxSamples = MaxSplineSamples);

// One point per row on the curve: with q = trunc(b / a) rows per segment, entry i*q is P_i and
// each row point in between takes the nearest sample of its segment (earliest on ties). Gives
// b entries for rows Q0 .. Q(b-1); a row left without a sample keeps its own position.
std::vector<SplinePoint> ResampleRowsOnSpline(const std::vector<SplinePoint>& controls,
                                              const std::vector<SplinePoint>& rows);

// Index of the sample nearest to p, the earliest of equally near ones; -1 when none lies
// within 999999.0. Prunes with blocks of samples, so the answer equals a full scan.
class NearestSampleIndex {
public:
    explicit NearestSampleIndex(const std::vector<SplinePoint>& samples);
    long nearest(const SplinePoint& p) const;

private:
    struct Box {
        double minX, minY, maxX, maxY;
    };
    const std::vector<SplinePoint>& m_samples;
    std::vector<Box> m_boxes;
};
