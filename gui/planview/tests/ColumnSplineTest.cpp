/*
 * Checks the pixel curve that SplinePolyline lays through a list of nodes: its sampling step, its
 * end points, and how near it stays to the nodes and to a known parabola.
 */
#include "ColumnSpline.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool passesThrough(const std::vector<QPoint>& curve, const QPoint& p)
{
    return std::find(curve.begin(), curve.end(), p) != curve.end();
}

TEST(SplinePolyline, OneNodeGivesNothing)
{
    // The old point shows that the output is emptied even when there is no curve to draw.
    std::vector<QPoint> out{{1, 1}};
    SplinePolyline({{3, 4}}, out);
    EXPECT_TRUE(out.empty());
}

TEST(SplinePolyline, TwoNodesGiveAStraightSegmentSampledEveryTenthOfAPixel)
{
    std::vector<QPoint> out;
    SplinePolyline({{0, 0}, {30, 40}}, out);
    // t = 0, 0.1, ..., 50 and the end node.
    ASSERT_GE(out.size(), 501u);
    ASSERT_LE(out.size(), 502u);
    for (const QPoint& p : out)
        EXPECT_LE(std::abs(p.x() * 4 - p.y() * 3), 4) << p.x() << "," << p.y();
    EXPECT_EQ(out.front(), QPoint(0, 0));
    EXPECT_EQ(out.back(), QPoint(30, 40));
}

TEST(SplinePolyline, PassesThroughEveryNodeAlsoCoincidentOnes)
{
    // The repeated node makes a segment of length zero, which must not break the curve or lose a
    // node.
    const std::vector<QPoint> nodes{{0, 0}, {10, 5}, {10, 5}, {20, 20}, {25, 40}};
    std::vector<QPoint> out;
    SplinePolyline(nodes, out);
    for (const QPoint& p : nodes)
        EXPECT_TRUE(passesThrough(out, p)) << p.x() << "," << p.y();
    EXPECT_EQ(out.back(), nodes.back());
}

TEST(SplinePolyline, StaysCloseToASmoothCurve)
{
    std::vector<QPoint> nodes;
    for (int k = 0; k <= 20; ++k)
        nodes.emplace_back(10 * k, int(100 + 0.5 * (k - 10) * (k - 10)));
    std::vector<QPoint> out;
    SplinePolyline(nodes, out);
    for (const QPoint& p : out) {
        const double k = p.x() / 10.0;
        // At the ends the parabola climbs one pixel per pixel across, so rounding x also costs
        // height. The tolerance covers that and the node heights cut to integers.
        EXPECT_NEAR(p.y(), 100 + 0.5 * (k - 10) * (k - 10), 3.0);
    }
}

} // namespace
