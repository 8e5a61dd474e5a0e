#include "GridSpline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::vector<SplinePoint> bentLine()
{
    return {{0, 0}, {10, 2}, {20, 0}, {30, -3}};
}

double dist(const SplinePoint& a, const SplinePoint& b)
{
    return double(std::hypot(a.X - b.X, a.Y - b.Y));
}

} // namespace

TEST(PlanSpline, PassesThroughControlsWithZeroEndSlopes)
{
    const auto p = bentLine();
    const PlanSpline spline(p);
    ASSERT_EQ(spline.segmentCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(dist(spline.at(i, 0.0), p[i]), 0.0, 1e-12);
        EXPECT_NEAR(dist(spline.at(i, spline.chord(i)), p[i + 1]), 0.0, 1e-9);
    }
    // Continuity of the first derivative at an inner control point.
    const double e = 1e-6;
    const SplinePoint l = spline.at(0, spline.chord(0) - e);
    const SplinePoint r = spline.at(1, e);
    const SplinePoint m = spline.at(1, 0.0);
    EXPECT_NEAR(double(m.Y - l.Y) / e, double(r.Y - m.Y) / e, 1e-4);
    // Zero slope at the first point.
    EXPECT_NEAR(double(spline.at(0, e).X - p[0].X) / e, 0.0, 1e-4);
}

TEST(PlanSpline, StraightEvenlySpacedControlsGiveTheLine)
{
    const PlanSpline spline({{0, 0}, {10, 0}, {20, 0}});
    EXPECT_NEAR(double(spline.at(0, 5.0).Y), 0.0, 1e-12);
}

TEST(PlanSpline, CoincidentControlsStayFinite)
{
    const std::vector<SplinePoint> p{{0, 0}, {5, 5}, {5, 5}, {10, 0}};
    const PlanSpline spline(p);
    EXPECT_DOUBLE_EQ(spline.chord(1), 1.0);
    const auto samples = SampleSplineCurve(p);
    ASSERT_FALSE(samples.empty());
    for (const SplinePoint& s : samples) {
        ASSERT_TRUE(std::isfinite(double(s.X)));
        ASSERT_TRUE(std::isfinite(double(s.Y)));
    }
}

TEST(SampleSpline, SamplesEveryStepAndEndsEachSegmentAtItsControl)
{
    const std::vector<SplinePoint> p{{0, 0}, {0.02, 0}, {0.04, 0}};
    const auto samples = SampleSplineCurve(p);
    // Per segment: s = 0, 0.005, 0.010, 0.015 and (with rounding) possibly 0.020, then P_i+1.
    ASSERT_GE(samples.size(), 10u);
    EXPECT_EQ(samples.back().X, p.back().X);
    for (std::size_t k = 1; k < samples.size(); ++k)
        EXPECT_GE(samples[k].X, samples[k - 1].X) << k;
}

TEST(SampleSpline, LongCurveReservesOnlyWhatItUses)
{
    const std::vector<SplinePoint> p{{0, 0}, {1000, 0}};
    const auto samples = SampleSplineCurve(p);
    EXPECT_NEAR(double(samples.size()), 1000 / 0.005 + 2, 2);
    EXPECT_LT(samples.capacity(), samples.size() + 10);
}

TEST(ResampleOnSpline, KeepsControlsAndMovesRowsOntoCurve)
{
    const auto p = bentLine();
    std::vector<SplinePoint> rows;
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
        for (int t = 0; t < 2; ++t) {
            const long double f = t / 2.0L;
            rows.push_back({p[i].X + (p[i + 1].X - p[i].X) * f,
                            p[i].Y + (p[i + 1].Y - p[i].Y) * f});
        }
    rows.push_back(p.back());
    const auto entries = ResampleRowsOnSpline(p, rows);
    ASSERT_EQ(entries.size(), rows.size() - 1);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(dist(entries[2 * i], p[i]), 0.0);
    // A midpoint of a bent chord moves off the chord onto the curve, within the chord's bow.
    const auto samples = SampleSplineCurve(p);
    const NearestSampleIndex index(samples);
    const SplinePoint moved = entries[1];
    EXPECT_GT(dist(moved, rows[1]), 0.0);
    EXPECT_LT(dist(moved, rows[1]), 2.0);
    EXPECT_LT(dist(samples[std::size_t(index.nearest(moved))], moved), 1e-9);
}

TEST(NearestSampleIndex, EqualsFullScanWithEarliestTie)
{
    const auto samples = SampleSplineCurve(bentLine());
    const NearestSampleIndex index(samples);
    const std::vector<SplinePoint> probes{{3, 4}, {15, -1}, {29, -5}, {-4, 0}, {10, 2}};
    for (const SplinePoint& q : probes) {
        long best = -1;
        double bestD = 999999.0 * 999999.0;
        for (std::size_t k = 0; k < samples.size(); ++k) {
            const double dx = double(samples[k].X - q.X), dy = double(samples[k].Y - q.Y);
            if (dx * dx + dy * dy < bestD) {
                bestD = dx * dx + dy * dy;
                best = long(k);
            }
        }
        EXPECT_EQ(index.nearest(q), best);
    }
}

TEST(SampleSpline, CurveTooLongForTheStoreIsCoveredWithAWiderStep)
{
    const std::vector<SplinePoint> p{{0, 0}, {300, 0}, {600, 0}};
    const auto samples = SampleSplineCurve(p, 1000);
    EXPECT_LE(samples.size(), 1000u);
    EXPECT_GT(samples.size(), 900u);
    EXPECT_EQ(samples.back().X, p.back().X);
    for (std::size_t k = 1; k < samples.size(); ++k)
        ASSERT_LT(double(samples[k].X - samples[k - 1].X), 1.0) << k;
}
