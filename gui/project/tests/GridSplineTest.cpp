/*
 * Checks a curve laid through plan control points, its sampling at a small fixed step, and the
 * moving of grid rows onto those samples. The spline is addressed by segment number and by
 * distance from the segment's start, running from zero to the segment's chord length. Geometric
 * properties are compared with tolerances. Nearest-sample results are compared exactly with a
 * plain scan written out in the test, so a faster search must pick the same sample, not merely a
 * close one. Further cases cover coincident controls, long curves and a limit on the sample count.
 */
#include "GridSpline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::vector<SplinePoint> bentLine()
{
    // The bends matter: on a straight line a chord's midpoint would already lie on the curve, and
    // the test that rows move would have nothing to measure.
    return {{0, 0}, {10, 2}, {20, 0}, {30, -3}};
}

double dist(const SplinePoint& a, const SplinePoint& b)
{
    // The coordinates are subtracted in their own type and only the final distance is rounded to
    // double, so tiny offsets are not lost early.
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
        // The end of a segment is evaluated through the polynomial at its full chord, so rounding
        // is allowed a wider margin here than at distance zero.
        EXPECT_NEAR(dist(spline.at(i, spline.chord(i)), p[i + 1]), 0.0, 1e-9);
    }
    // Continuity of the first derivative at an inner control point.
    const double e = 1e-6;
    // One-sided difference quotients on either side of the control shared by segments 0 and 1: l
    // lies just before it, r just after. The 1e-4 margin absorbs the error of the finite step.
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
    // Points 1 and 2 coincide, yet their chord is expected as 1 and not 0, so a division by the
    // chord length stays finite.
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
    // Two segments of 0.02 hold at least four steps and one end control each, which gives the
    // lower bound of 10 samples.
    const std::vector<SplinePoint> p{{0, 0}, {0.02, 0}, {0.04, 0}};
    const auto samples = SampleSplineCurve(p);
    // Per segment: s = 0, 0.005, 0.010, 0.015 and (with rounding) possibly 0.020, then P_i+1.
    ASSERT_GE(samples.size(), 10u);
    // Exact equality is intended: the last sample is the control itself, not a value computed near
    // it.
    EXPECT_EQ(samples.back().X, p.back().X);
    // Equal neighbours are allowed because a segment's end control and the next segment's first
    // sample are the same place.
    for (std::size_t k = 1; k < samples.size(); ++k)
        EXPECT_GE(samples[k].X, samples[k - 1].X) << k;
}

TEST(SampleSpline, LongCurveReservesOnlyWhatItUses)
{
    const std::vector<SplinePoint> p{{0, 0}, {1000, 0}};
    const auto samples = SampleSplineCurve(p);
    // 1000 / 0.005 gives 200000 steps; the start and the end control add 2. The margin of 2 covers
    // a step gained or lost when the distance is summed up in rounded additions.
    EXPECT_NEAR(double(samples.size()), 1000 / 0.005 + 2, 2);
    // Guards the memory used: a vector grown by repeated appending would usually end with far more
    // than ten spare places.
    EXPECT_LT(samples.capacity(), samples.size() + 10);
}

TEST(ResampleOnSpline, KeepsControlsAndMovesRowsOntoCurve)
{
    const auto p = bentLine();
    std::vector<SplinePoint> rows;
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
        for (int t = 0; t < 2; ++t) {
            // f takes 0 and 0.5, so each segment gives its start control and its midpoint. Three
            // segments and the final control make 7 rows.
            const long double f = t / 2.0L;
            rows.push_back({p[i].X + (p[i + 1].X - p[i].X) * f,
                            p[i].Y + (p[i + 1].Y - p[i].Y) * f});
        }
    rows.push_back(p.back());
    const auto entries = ResampleRowsOnSpline(p, rows);
    // The last row gets no entry of its own: 7 rows give 6 entries.
    ASSERT_EQ(entries.size(), rows.size() - 1);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(dist(entries[2 * i], p[i]), 0.0);
    // A midpoint of a bent chord moves off the chord onto the curve, within the chord's bow.
    const auto samples = SampleSplineCurve(p);
    const NearestSampleIndex index(samples);
    const SplinePoint moved = entries[1];
    EXPECT_GT(dist(moved, rows[1]), 0.0);
    EXPECT_LT(dist(moved, rows[1]), 2.0);
    // The moved row must be one of the curve's samples, not a point interpolated between two.
    EXPECT_LT(dist(samples[std::size_t(index.nearest(moved))], moved), 1e-9);
}

// Every row takes the sample of its segment that a scan of all of them finds: the nearest,
// the earliest of equally near ones. Segments of some hundred metres hold thousands of
// samples; rows lie off the curve, on it, far away and exactly between two samples.
TEST(ResampleOnSpline, EqualsAFullScanOfEverySample)
{
    // The chords range from about 250 m down to 1 m, so long and very short segments go through
    // the same search.
    const std::vector<SplinePoint> controls{{0, 0}, {180, 40}, {420, -35}, {600, 10}, {601, 10}};
    const PlanSpline spline(controls);
    const std::size_t perSegment = 6;
    std::vector<SplinePoint> rows;
    for (std::size_t i = 0; i + 1 < controls.size(); ++i)
        for (std::size_t t = 0; t < perSegment; ++t) {
            const double f = double(t) / perSegment, h = spline.chord(int(i));
            const SplinePoint on = spline.at(int(i), f * h);
            const SplinePoint next = spline.at(int(i), f * h + SplineStep);
            switch (t % 3) {
            // With t = 0 this row stands for the control and is not compared below; the offset
            // case that counts is t = 3, which shifts the row by 22.5 and -3.25.
            case 0: rows.push_back({on.X + 7.5L * t, on.Y - 3.25L}); break;
            case 1: rows.push_back({(on.X + next.X) / 2, (on.Y + next.Y) / 2}); break;
            // About 412000 m away, still inside the search limit of 999999, so a sample must be
            // found even for such a row.
            default: rows.push_back({on.X + 1e5L, on.Y - 4e5L}); break;
            }
        }
    rows.push_back(controls.back());
    const std::vector<SplinePoint> entries = ResampleRowsOnSpline(controls, rows);
    ASSERT_EQ(entries.size(), rows.size() - 1);
    // Rows at multiples of perSegment belong to the controls, so the comparison starts one row
    // later.
    for (std::size_t i = 0; i + 1 < controls.size(); ++i)
        for (std::size_t row = i * perSegment + 1; row < (i + 1) * perSegment; ++row) {
            SplinePoint expected = rows[row];
            // If no sample were nearer than 999999, the row would keep its own place, which is why
            // expected starts as the row itself.
            double best = 999999.0 * 999999.0;
            // s is summed step by step instead of computed as k * SplineStep. The comparison below
            // is exact, so even a rounding difference in s could make it fail.
            for (double s = 0.0; s < spline.chord(int(i)); s += SplineStep) {
                const SplinePoint c = spline.at(int(i), s);
                const double dx = double(c.X - rows[row].X), dy = double(c.Y - rows[row].Y);
                // Strictly less keeps the earliest of equally near samples.
                if (dx * dx + dy * dy < best) {
                    best = dx * dx + dy * dy;
                    expected = c;
                }
            }
            EXPECT_EQ(entries[row].X, expected.X) << row;
            EXPECT_EQ(entries[row].Y, expected.Y) << row;
        }
}

TEST(NearestSampleIndex, EqualsFullScanWithEarliestTie)
{
    const auto samples = SampleSplineCurve(bentLine());
    const NearestSampleIndex index(samples);
    // The probes lie beside the curve, beyond its start and, with (10, 2), on an inner control,
    // where one segment ends and the next begins and a tie can arise.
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
    // At the usual step 600 m would need about 120000 samples. With room for 1000 the step has to
    // grow to roughly 0.6 m, hence the bound of 1 m between neighbours below.
    const auto samples = SampleSplineCurve(p, 1000);
    EXPECT_LE(samples.size(), 1000u);
    EXPECT_GT(samples.size(), 900u);
    EXPECT_EQ(samples.back().X, p.back().X);
    for (std::size_t k = 1; k < samples.size(); ++k)
        ASSERT_LT(double(samples[k].X - samples[k - 1].X), 1.0) << k;
}
