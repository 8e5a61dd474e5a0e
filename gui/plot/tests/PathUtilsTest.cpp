#include "PathUtils.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(PlotPath, PointAccessOutsideTheCountFails)
{
    TPath path;
    path.MoveTo(1, 2);
    path.LineTo(3, 4);
    path.CloseFigure();
    const TPathPoint p = path.GetPoint(1);
    EXPECT_EQ(p.kind, 1);
    EXPECT_TRUE(p.closes);
    try {
        path.GetPoint(2);
        FAIL() << "no error";
    } catch (const EPathError& e) {
        EXPECT_STREQ(e.what(), "TPath.GetPoint: Index is Out of Range");
    }
    EXPECT_THROW(path.SetPoint(-1, p), EPathError);
}

TEST(PlotPath, QuarterArcIsOneBezierFromStartToEnd)
{
    TPath path;
    PathUtils::ArcSegment(path, true, M_PI / 2, 0.0, 50.0, 100.0, 200.0, 300.0);
    ASSERT_EQ(path.Count(), 4);
    EXPECT_EQ(path.Points[0], QPoint(400, 200));
    EXPECT_EQ(path.Points[3], QPoint(300, 150));
    // Control points at the usual 0.5523 of the radii.
    EXPECT_EQ(path.Points[1], QPoint(400, 172));
    EXPECT_EQ(path.Points[2], QPoint(355, 150));
}

TEST(PlotPath, FlattenedEllipseLiesOnTheEllipse)
{
    TPath path;
    PathUtils::EllipsePath(path, 0, 0, 201, 101);
    const TPath flat = path.Flattened();
    ASSERT_GT(flat.Count(), 16);
    for (const QPoint& p : flat.Points) {
        const double u = (p.x() - 100.5) / 100.0;
        const double v = (p.y() - 50.5) / 50.0;
        EXPECT_NEAR(std::hypot(u, v), 1.0, 0.03) << p.x() << "," << p.y();
    }
    EXPECT_TRUE(flat.GetPoint(flat.Count() - 1).closes);
}

TEST(PlotPath, RectangleEdgesAreExclusive)
{
    TPath path;
    PathUtils::RectanglePath(path, 30, 20, 10, 40);
    const std::vector<QPoint> expected = {{10, 20}, {29, 20}, {29, 39}, {10, 39}};
    EXPECT_EQ(path.Points, expected);
}

TEST(PlotPath, RoundRectangleEdgesMeetTheCornerArcs)
{
    TPath path;
    PathUtils::RoundRectPath(path, 0, 0, 200, 100, 40, 10);
    // A move, then four arcs of three Bezier points with a line between each two.
    ASSERT_EQ(path.Count(), 1 + 4 * 3 + 3);
    for (int line : {4, 8, 12}) {
        const QPoint arcEnd = path.Points[size_t(line - 1)];
        const QPoint lineEnd = path.Points[size_t(line)];
        const QPoint control = path.Points[size_t(line + 1)];
        const bool vertical = lineEnd.x() == arcEnd.x();
        // The edge is straight, and the next arc leaves its end along the same direction.
        EXPECT_TRUE(vertical || lineEnd.y() == arcEnd.y()) << line;
        if (vertical)
            EXPECT_LE(std::abs(control.x() - lineEnd.x()), 1) << line;
        else
            EXPECT_LE(std::abs(control.y() - lineEnd.y()), 1) << line;
    }
    // The closing edge runs along the top from the last arc back to the first.
    EXPECT_EQ(path.Points.back().y(), path.Points.front().y());
    EXPECT_TRUE(path.GetPoint(path.Count() - 1).closes);
}
