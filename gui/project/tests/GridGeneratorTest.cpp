/*
 * Checks how a grid is made from river sections: elevations are interpolated, each section is
 * divided into blocks, rows are built between sections, and the rows are then refined along a
 * bend. The helpers follow that same order, since BuildRows needs divided sections and the
 * refinements need the rows, the nodes and the rows on which sections lie. Inputs are simple lines
 * and circles, so that expected positions can be worked out by hand. For refinement the nodes are
 * first reversed, and row indices must then be counted from the other end.
 */
#include "GridGenerator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A straight section across the river at y = distance * 1000, from x = 0 (end 1) to
// x = width (end 2), with points at the given laterals and flags.
GridSection section(double distanceKm, const std::vector<double>& laterals,
                    const std::vector<int>& flags, double width = 0)
{
    GridSection s;
    s.Distance = distanceKm;
    s.Spacing = 100;
    // A width of 0 stands for the span of the laterals.
    const double w = width > 0 ? width : laterals.back() - laterals.front();
    s.X1 = 0;
    s.Y1 = distanceKm * 1000;
    s.X2 = w;
    s.Y2 = distanceKm * 1000;
    for (std::size_t k = 0; k < laterals.size(); ++k) {
        GridSectionPoint p;
        p.Lateral = laterals[k];
        // Elevation rises by 0.1 per unit of lateral, so any interpolated value can be checked
        // directly.
        p.Elevation = 10 + laterals[k] * 0.1;
        p.Roughness = 0.03;
        // There must be a flag for every lateral.
        p.Flag = flags[k];
        p.Attr0 = 1;
        s.Points.push_back(p);
    }
    s.MinLateral = laterals.front();
    s.MaxLateral = laterals.back();
    return s;
}

// Blocks gives the number of cells in each block. A split ID is the section, counted from 1, at
// which a range ends, and the split is the number of rows for each stretch in that range: IDs {2,
// 4} with splits {2, 3} give 2, 3, 3 for four sections.
TMeshGenerateInfo settings(std::vector<int32_t> blocks, std::vector<int32_t> splitIDs,
                           std::vector<int32_t> splits)
{
    TMeshGenerateInfo info;
    // The number of ranges is set before the lists are assigned.
    info.SetSplitNum(int32_t(splits.size()));
    info.SplitID = splitIDs;
    info.Split = splits;
    info.Block = blocks;
    return info;
}

std::vector<int32_t> flagsOf(const GridSection& s)
{
    std::vector<int32_t> f;
    for (const auto& p : s.Points)
        f.push_back(p.Flag);
    return f;
}

} // namespace

struct ElevationCase {
    const char* name;
    double x;
    double expected;
};

// Ahead of the first point the elevation is held; past the last one the final slope continues. At
// -5 the result is the first elevation 1, while at 30 it is 2 - 0.1 * 10, also 1.
class ElevationAt : public ::testing::TestWithParam<ElevationCase> {};

TEST_P(ElevationAt, InterpolatesAndExtrapolates)
{
    GridSection s;
    for (auto [l, e] : {std::pair{0.0, 1.0}, {10.0, 3.0}, {20.0, 2.0}})
        s.Points.push_back({l, e, 0, 0, 0, 0});
    EXPECT_DOUBLE_EQ(GridGenerator::ElevationAt(s, 3, GetParam().x), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ElevationAt,
                         ::testing::Values(ElevationCase{"AtAPoint", 10.0, 3.0},
                                           ElevationCase{"Between", 5.0, 2.0},
                                           ElevationCase{"BeforeFirst", -5.0, 1.0},
                                           ElevationCase{"BeyondLast", 30.0, 1.0},
                                           ElevationCase{"AtLast", 20.0, 2.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ElevationAtEdge, CloseLastPointsGiveTheLastElevation)
{
    GridSection s;
    // The last two points are 0.00005 apart, a slope of 40000. Continued to 50 it would give about
    // 1.6 million, so the last elevation is used as it is.
    s.Points = {{0, 1, 0, 0, 0, 0}, {10, 5, 0, 0, 0, 0}, {10.00005, 7, 0, 0, 0, 0}};
    EXPECT_DOUBLE_EQ(GridGenerator::ElevationAt(s, 3, 50.0), 7.0);
}

TEST(DivideSection, OneBlockSpansFirstToLastFlag)
{
    std::vector<double> lat;
    std::vector<int> flags(10, 0);
    for (int k = 0; k < 10; ++k)
        lat.push_back(100 + 2 * k);
    // The flag at 110 lies inside the only block and is left out: the block runs from 100 to 118
    // in four steps of 4.5.
    flags[0] = 1, flags[5] = 2, flags[9] = 3;
    GridSection d;
    ASSERT_TRUE(GridGenerator::DivideSection(section(1, lat, flags), settings({4}, {2}, {1}), d,
                                             nullptr));
    ASSERT_EQ(d.Points.size(), 5u);
    EXPECT_EQ(flagsOf(d), (std::vector<int32_t>{1, 0, 0, 0, 3}));
    // Laterals are counted anew from the first flag, so 100 becomes 0 and 118 becomes 18.
    EXPECT_DOUBLE_EQ(d.Points.front().Lateral, 0.0);
    EXPECT_NEAR(d.Points.back().Lateral, 18.0, 1e-12);
    // The middle point is at 9, which is 109 in the original section and gives 20.9.
    EXPECT_NEAR(d.Points[2].Elevation, 10 + 109 * 0.1, 1e-9);
}

TEST(DivideSection, BlocksShareTheirDivisionPoint)
{
    const std::vector<double> lat{0, 4, 10, 16, 20};
    const std::vector<int> flags{1, 0, 2, 0, 3};
    GridSection s = section(1, lat, flags);
    // The point shared by both blocks gets values of its own, to show which block takes them over.
    s.Points[2].Roughness = 0.05;
    s.Points[2].Attr0 = 0;
    GridSection d;
    ASSERT_TRUE(GridGenerator::DivideSection(s, settings({2, 3}, {2}, {1}), d, nullptr));
    ASSERT_EQ(d.Points.size(), 6u);
    EXPECT_EQ(flagsOf(d), (std::vector<int32_t>{1, 0, 2, 0, 0, 3}));
    // Block one covers 0 to 10 in two steps of 5, block two 10 to 20 in three steps of 10/3. The
    // point at 10 appears once, so there are 2 + 3 + 1 points.
    const std::vector<double> expected{0, 5, 10, 10 + 10.0 / 3, 10 + 20.0 / 3, 20};
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_NEAR(d.Points[k].Lateral, expected[k], 1e-9) << k;
    EXPECT_DOUBLE_EQ(d.Points[1].Roughness, 0.03);
    // Roughness is not interpolated: between 0.05 at 10 and 0.03 at 16 the point at 13.33 would
    // get about 0.039.
    EXPECT_DOUBLE_EQ(d.Points[3].Roughness, 0.05);
    // The second block's attribute is 0, so its division point gets 0 as well.
    EXPECT_EQ(d.Points[1].Attr0, 1);
    EXPECT_EQ(d.Points[2].Attr0, 0);
    EXPECT_EQ(d.Points[3].Attr0, 0);
}

TEST(DivideSection, TooFewFlagsIsRefused)
{
    QString reason;
    GridSection d;
    // Two blocks need three flagged points, and the section has two.
    EXPECT_FALSE(GridGenerator::DivideSection(section(1, {0, 5, 10}, {1, 0, 2}),
                                              settings({2, 2}, {2}, {1}), d, &reason));
    EXPECT_FALSE(reason.isEmpty());
}

TEST(DivideSection, MoreThanTwentyFlagsAreDivided)
{
    std::vector<double> lat;
    std::vector<int> flags;
    for (int k = 0; k < 30; ++k)
        lat.push_back(k), flags.push_back(k + 1);
    GridSection d;
    // Thirty flags bound 29 blocks of one cell each, which makes 30 points.
    ASSERT_TRUE(GridGenerator::DivideSection(section(1, lat, flags),
                                             settings(std::vector<int32_t>(29, 1), {2}, {1}), d,
                                             nullptr));
    EXPECT_EQ(d.Points.size(), 30u);
    EXPECT_EQ(d.Points.back().Flag, 30);
}

namespace {

// Sections 0.1 km apart, each divided into points at 0, 10, 20 and 30 when the block has three
// cells.
std::vector<GridSection> dividedSections(int count, const TMeshGenerateInfo& info)
{
    std::vector<GridSection> divided;
    for (int s = 0; s < count; ++s) {
        GridSection d;
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(GridGenerator::DivideSection(
            section(s * 0.1, {0, 10, 20, 30}, {1, 0, 0, 2}), info, d, nullptr));
        divided.push_back(d);
    }
    return divided;
}

} // namespace

TEST(BuildRows, RowsBetweenSectionsReproduceEverySection)
{
    const TMeshGenerateInfo info = settings({3}, {3}, {2});
    const auto divided = dividedSections(3, info);
    std::vector<GridSection> rows;
    std::vector<int32_t> stretches;
    ASSERT_TRUE(GridGenerator::BuildRows(divided, info, rows, stretches, nullptr));
    // Two stretches of two rows each, plus the closing row of the last section.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(GridGenerator::SectionRows(stretches), (std::vector<int32_t>{0, 2, 4}));
    // Compared exactly: the last row has to end on its section without rounding error.
    EXPECT_EQ(rows[4].X2, divided[2].X2);
    EXPECT_EQ(rows[4].Y2, divided[2].Y2);
    // Row 1 is halfway between the sections at 0 and 100, and has no spacing of its own.
    EXPECT_NEAR(double(rows[1].Y1), 50.0, 1e-9);
    EXPECT_NEAR(rows[1].Distance, 0.05, 1e-12);
    EXPECT_EQ(rows[1].Spacing, 0.0);

    const GridNodes g = GridGenerator::NodesFromRows(rows);
    EXPECT_EQ(g.NI, 5);
    EXPECT_EQ(g.NJ, 4);
    const GridNode& n = g.Nodes[1 + 4 * 2];
    EXPECT_EQ(n.I, 3);
    EXPECT_EQ(n.J, 2);
    EXPECT_NEAR(n.X, 10.0, 1e-9);
    EXPECT_NEAR(n.Y, 100.0, 1e-9);
    // A node's Attr0 carries the roughness, and its Attr1 the section point's Attr0.
    EXPECT_DOUBLE_EQ(n.Attr0, 0.03);
    EXPECT_DOUBLE_EQ(n.Attr1, 1.0);
}

TEST(BuildRows, StretchesBeyondTheLastRangeKeepTheirCount)
{
    const TMeshGenerateInfo info = settings({3}, {2, 3}, {2, 3});
    const auto divided = dividedSections(5, info);
    std::vector<GridSection> rows;
    std::vector<int32_t> stretches;
    ASSERT_TRUE(GridGenerator::BuildRows(divided, info, rows, stretches, nullptr));
    // The first range ends at section 2 and the second at section 3; the stretches after that keep
    // the 3. The sum 11 and the closing row make 12 rows.
    EXPECT_EQ(stretches, (std::vector<int32_t>{2, 3, 3, 3}));
    EXPECT_EQ(rows.size(), 12u);
}

TEST(BuildRows, TwoDistanceModeInterpolatesEachEnd)
{
    TMeshGenerateInfo info = settings({3}, {0}, {0});
    // In this mode each end of a row has its own distance: end 1 lies at 0.125 km and end 2 at
    // 0.175 km, both between the sections at 0.1 and 0.2. The row's Distance follows end 1.
    info.SplitP1 = {0.125};
    info.SplitP2 = {0.175};
    info.TwoPointSection = 1;
    const auto divided = dividedSections(3, info);
    std::vector<GridSection> rows;
    std::vector<int32_t> stretches;
    ASSERT_TRUE(GridGenerator::BuildRows(divided, info, rows, stretches, nullptr));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_DOUBLE_EQ(rows[1].Distance, 0.125);
    EXPECT_NEAR(double(rows[1].Y1), 125.0, 1e-9);
    EXPECT_NEAR(double(rows[1].Y2), 175.0, 1e-9);

    // Beyond the last section at 0.2 km there is nothing to interpolate from, so the build is
    // refused.
    info.SplitP1 = {0.5};
    QString reason;
    EXPECT_FALSE(GridGenerator::BuildRows(divided, info, rows, stretches, &reason));
}

namespace {

// Generator output read back the way the generator's file stores it: row order and column
// order reversed.
GridNodes readBack(const GridNodes& g)
{
    GridNodes r = g;
    const std::size_t n = g.Nodes.size();
    for (std::size_t k = 0; k < n; ++k) {
        // Reversing the whole list turns rows and columns round together: of 20 nodes the last
        // comes first.
        r.Nodes[k] = g.Nodes[n - 1 - k];
        // The indices stay with the place in the list, so the first node is still I = 1, J = 1.
        r.Nodes[k].I = g.Nodes[k].I;
        r.Nodes[k].J = g.Nodes[k].J;
    }
    return r;
}

// Sections along a bend: section s at angle s * 20 degrees around (0, 0), radius 100..130.
std::vector<GridSection> bend(int count)
{
    std::vector<GridSection> out;
    for (int s = 0; s < count; ++s) {
        GridSection sec = section(s * 0.05, {0, 10, 20, 30}, {1, 0, 0, 2});
        const double a = s * 20.0 * M_PI / 180.0;
        // Both ends lie on one ray from the centre, 30 apart, which matches the laterals 0 to 30.
        sec.X1 = 100 * std::cos(a), sec.Y1 = 100 * std::sin(a);
        sec.X2 = 130 * std::cos(a), sec.Y2 = 130 * std::sin(a);
        out.push_back(sec);
    }
    return out;
}

// Runs the steps up to refinement. The rows are handed back in building order but the nodes
// reversed, and the section rows count in building order.
void generate(const std::vector<GridSection>& S, const TMeshGenerateInfo& info,
              std::vector<GridSection>& rows, GridNodes& G, std::vector<int32_t>& sectionRows)
{
    std::vector<GridSection> divided;
    for (const auto& s : S) {
        GridSection d;
        ASSERT_TRUE(GridGenerator::DivideSection(s, info, d, nullptr));
        divided.push_back(d);
    }
    std::vector<int32_t> stretches;
    ASSERT_TRUE(GridGenerator::BuildRows(divided, info, rows, stretches, nullptr));
    G = readBack(GridGenerator::NodesFromRows(rows));
    sectionRows = GridGenerator::SectionRows(stretches);
}

void expectSectionsOnRows(const std::vector<GridSection>& S, const GridNodes& G,
                          const std::vector<int32_t>& sectionRows)
{
    for (std::size_t s = 0; s < S.size(); ++s) {
        // The nodes are reversed against the section rows: with 9 rows, building row 0 is node row
        // 8. Columns are reversed too, so the first node of a row lies at end 2.
        const int32_t r = G.NI - 1 - sectionRows[s];
        const GridNode& first = G.Nodes[std::size_t(r) * G.NJ];
        const GridNode& last = G.Nodes[std::size_t(r) * G.NJ + G.NJ - 1];
        EXPECT_NEAR(first.X, double(S[s].X2), 1e-9) << s;
        EXPECT_NEAR(first.Y, double(S[s].Y2), 1e-9) << s;
        EXPECT_NEAR(last.X, double(S[s].X1), 1e-9) << s;
        EXPECT_NEAR(last.Y, double(S[s].Y1), 1e-9) << s;
    }
}

} // namespace

TEST(Refinement, UniformKeepsSectionsAndBowsRowsOntoTheBend)
{
    std::vector<GridSection> S = bend(4);
    const TMeshGenerateInfo info = settings({3}, {4}, {4});
    std::vector<GridSection> A;
    GridNodes G;
    std::vector<int32_t> sectionRows;
    generate(S, info, A, G, sectionRows);
    // Refinement moves the nodes in place, so the straight rows are kept for comparison.
    const GridNodes before = G;
    GridGenerator::RefineUniform(A, S, G);
    // A fresh bend is used because refinement also rewrites S, which then holds one section for
    // each row.
    expectSectionsOnRows(bend(4), G, sectionRows);
    ASSERT_EQ(S.size(), A.size());
    // A row between sections moves outward from the straight chord toward the arc.
    const GridNode& mid = G.Nodes[std::size_t(G.NI - 1 - 2) * G.NJ];
    const GridNode& chord = before.Nodes[std::size_t(G.NI - 1 - 2) * G.NJ];
    EXPECT_GT(std::hypot(mid.X, mid.Y), std::hypot(chord.X, chord.Y));
    EXPECT_LT(std::hypot(mid.X, mid.Y), 130.5);
}

TEST(Refinement, PerRangeMarksSectionRowsFromTheRightEnd)
{
    std::vector<GridSection> S = bend(4);
    // Three stretches: 2 rows, then 3 and 3: the counts differ read from either end.
    const TMeshGenerateInfo info = settings({3}, {2, 4}, {2, 3});
    std::vector<GridSection> A;
    GridNodes G;
    std::vector<int32_t> sectionRows;
    generate(S, info, A, G, sectionRows);
    // Counted from the wrong end these would be 0, 3, 6, 8, so a mix-up of direction would show.
    EXPECT_EQ(sectionRows, (std::vector<int32_t>{0, 2, 5, 8}));
    GridGenerator::RefinePerRange(A, S, G, sectionRows);
    const auto original = bend(4);
    expectSectionsOnRows(original, G, sectionRows);
    // Interior nodes of the section rows stay on their sections.
    for (std::size_t s = 0; s < original.size(); ++s) {
        const int32_t r = G.NI - 1 - sectionRows[s];
        const GridNode& inner = G.Nodes[std::size_t(r) * G.NJ + 1];
        const double angle = std::atan2(inner.Y, inner.X);
        // The original section is a ray from the centre, so a node that stayed on it has the
        // section's angle.
        EXPECT_NEAR(angle, s * 20.0 * M_PI / 180.0, 1e-6) << s;
    }
    ASSERT_EQ(S.size(), A.size());
    for (std::size_t k = 0; k < S.size(); ++k)
        EXPECT_DOUBLE_EQ(S[k].Distance, A[k].Distance) << k;
}

TEST(Refinement, CoincidentEndsOfNeighbouringSectionsStayFinite)
{
    std::vector<GridSection> S = bend(3);
    // The distance between the two sections is now zero on this side, and dividing by it would
    // give infinite or undefined coordinates.
    S[1].X1 = S[0].X1, S[1].Y1 = S[0].Y1;  // both sections share end 1
    const TMeshGenerateInfo info = settings({3}, {2, 3}, {2, 3});
    for (int uniform = 0; uniform < 2; ++uniform) {
        // Each pass works on its own copy, since refinement rewrites the sections.
        std::vector<GridSection> sections = S, A;
        GridNodes G;
        std::vector<int32_t> sectionRows;
        // The uniform refinement gets the same number of rows in every stretch, the other one
        // differing numbers.
        generate(sections, uniform ? settings({3}, {3}, {3}) : info, A, G, sectionRows);
        if (uniform)
            GridGenerator::RefineUniform(A, sections, G);
        else
            GridGenerator::RefinePerRange(A, sections, G, sectionRows);
        for (const GridNode& n : G.Nodes) {
            ASSERT_TRUE(std::isfinite(n.X));
            ASSERT_TRUE(std::isfinite(n.Y));
        }
    }
}
