#include "MixCase.h"

#include "MixFlow.h"
#include "MixSections.h"
#include "MixState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// Data of surveyed sections spread onto the cells: lateral interpolation with its ends, the
// nearest section point with its ties, the neighbouring section at the first, last and inner
// sections, and vegetation from a section file slowing its side of the channel.
namespace {

using veks::mixsolve::CellBlend;
using veks::mixsolve::LateralValue;
using veks::mixsolve::MixRun;
using veks::mixsolve::Section;
using veks::mixsolve::SectionSpreader;

TEST(MixsolveSections, LateralValuesAreLinearInsideAndConstantBeyondTheEnds)
{
    const std::vector<double> s = {2.0, 4.0, 8.0};
    const std::vector<double> v = {1.0, 3.0, 11.0};
    const struct {
        double at, expected;
    } cases[] = {{0.0, 1.0}, {2.0, 1.0}, {3.0, 2.0}, {4.0, 3.0}, {6.0, 7.0}, {8.0, 11.0},
                 {9.0, 11.0}, {8.0 - 5e-11, 11.0}};
    for (const auto& c : cases)
        EXPECT_NEAR(LateralValue(s, v, c.at), c.expected, 1e-9) << c.at;
    EXPECT_EQ(LateralValue({5.0}, {7.0}, 1.0), 7.0);
    EXPECT_EQ(LateralValue({5.0}, {7.0}, 9.0), 7.0);
}

// Cells at the given points, on a run of nx x 1 cells.
std::unique_ptr<MixRun> CellsAt(const std::vector<std::pair<double, double>>& points)
{
    auto r = std::make_unique<MixRun>();
    r->NX = static_cast<int>(points.size());
    r->NY = 1;
    r->a.X.allocate(r->NX, 1);
    r->a.Y.allocate(r->NX, 1);
    for (int i = 1; i <= r->NX; ++i) {
        r->a.X(i, 1) = points[i - 1].first;
        r->a.Y(i, 1) = points[i - 1].second;
    }
    return r;
}

Section Across(double x, double value)
{
    Section s;
    s.x1 = x;
    s.y1 = 0.0;
    s.x2 = x;
    s.y2 = 200.0;
    s.s = {0.0, 200.0};
    s.values = {{value, value}};
    return s;
}

TEST(MixsolveSections, CellsBlendTheNearestSectionWithItsNeighbour)
{
    const std::vector<Section> sections = {Across(0.0, 1.0), Across(10.0, 2.0),
                                           Across(20.0, 4.0)};
    // y 50.5 lies halfway between points 50 and 51 of every section.
    const std::vector<std::pair<double, double>> points = {
        {-5.0, 50.0}, {2.0, 50.0}, {5.0, 50.5}, {12.0, 50.0}, {8.0, 50.0}, {26.0, 50.0}};
    const auto r = CellsAt(points);
    const SectionSpreader spreader(sections, *r);
    const struct {
        int k1, k2, m;
        double value;
    } expected[] = {
        {0, 1, 50, 1.0 + 1.0 * 5.0 / 20.0},    // before the first section: second blends
        {0, 1, 50, 1.0 + 1.0 * 0.2},           // first section, inside
        {0, 1, 50, 1.0 + 1.0 * 0.5},           // tie of sections and points: lower wins
        {1, 2, 50, 2.0 + 2.0 * 0.2},           // inner section, next one downstream
        {1, 0, 50, 2.0 - 1.0 * 0.2},           // inner section, previous one
        {2, 1, 50, 4.0 - 2.0 * 6.0 / 22.0},    // past the last section: last but one
    };
    veks::mixsolve::Array2 field;
    field.allocate(r->NX, 1);
    spreader.spread(0, field);
    for (int i = 1; i <= r->NX; ++i) {
        const CellBlend b = spreader.blend(i, 1);
        const auto& e = expected[i - 1];
        EXPECT_EQ(b.k1, e.k1) << i;
        EXPECT_EQ(b.k2, e.k2) << i;
        EXPECT_EQ(b.m, e.m) << i;
        EXPECT_NEAR(field(i, 1), e.value, 1e-9) << i;
    }
}

TEST(MixsolveSections, InnerSectionsOfAReachAlongYBlendWithTheSectionOnTheirSide)
{
    std::vector<Section> sections;
    for (int k = 0; k < 3; ++k) {
        Section s;
        s.x1 = 0.0;
        s.y1 = 10.0 * k;
        s.x2 = 200.0;
        s.y2 = 10.0 * k;
        s.s = {0.0, 200.0};
        s.values = {{1.0 * (k + 1), 1.0 * (k + 1)}};
        sections.push_back(s);
    }
    const auto r = CellsAt({{50.0, 12.0}, {50.0, 8.0}});
    const SectionSpreader spreader(sections, *r);
    EXPECT_EQ(spreader.blend(1, 1).k2, 2);
    EXPECT_EQ(spreader.blend(2, 1).k2, 0);
}

// Vegetation of the given density on the left half (y below 20 m) of four sections.
std::string VegetationFile(double density)
{
    std::string text = "4\r\n";
    for (int k = 0; k < 4; ++k) {
        const std::string x = std::to_string(325.0 * k);
        const std::string d = std::to_string(density);
        text += "1, 1, " + x + ", 0.0, " + x + ", 40.0, 4\r\n";
        text += "0, 0.0, 19.9, 20.1, 40.0\r\n";
        text += "0, " + d + ", " + d + ", 0.0, 0.0\r\n";
        text += "0, 1.0, 1.0, 1.0, 1.0\r\n";
        text += "0, -100.0, -100.0, -100.0, -100.0\r\n";
    }
    return text;
}

TEST(MixsolveSections, VegetationOnTheLeftHalfSlowsItsFlowAndKeepsTheDischarge)
{
    MixCase c;
    c.setLine(13, "1");
    c.write("sections.txt", VegetationFile(0.5));
    c.setAttached({"sections.txt"});
    const double q = c.spec().q;
    double worst = 0.0;
    ASSERT_EQ(c.run(nullptr,
                    [&](MixRun& r) {
                        if (r.p.TIME < r.p.TEND)
                            return;
                        veks::mixsolve::SectionDischarge(r);
                        for (int i = 1; i <= r.NX - 2; ++i)
                            worst = std::max(worst, std::fabs(r.a.QCR[i] / q - 1.0));
                    }),
              0)
        << c.read("Solver.log");
    EXPECT_LE(worst, 0.005);
    const ResultFile result = c.result();
    const ResultFile::Block& last = result.blocks.back();
    for (int i = 2; i <= 39; ++i) {
        for (int j = 2; j <= 5; ++j) {
            const double left = NodeValue(last, 11, i, j, 2);
            const double right = NodeValue(last, 11, i, 12 - j, 2);
            EXPECT_LT(left, right) << i << " " << j;
        }
    }
}

}  // namespace

namespace {

// Rigid-bed heights at the initial bed of the channel on four sections.
std::string RigidBedFile(double slope)
{
    std::string text = "4\r\n";
    for (int k = 0; k < 4; ++k) {
        const double x = 325.0 * k;
        const std::string z = std::to_string(-slope * x);
        text += "1, 1, " + std::to_string(x) + ", 0.0, " + std::to_string(x) + ", 40.0, 2\r\n";
        text += "0, 0.0, 40.0\r\n0, 0.0, 0.0\r\n0, 1.0, 1.0\r\n";
        text += "0, " + z + ", " + z + "\r\n";
    }
    return text;
}

TEST(MixsolveSections, RigidBedAtTheInitialBedKeepsTheBed)
{
    MixCase c;
    c.setLine(2, "2");
    c.setLine(5, "3600.0");
    c.setLine(6, "5400.0");
    c.setLine(12, "0.002");
    c.setLine(19, "1");
    c.setLine(20, "0.0");
    c.write("sections.txt", RigidBedFile(c.spec().slope));
    c.setAttached({"sections.txt"});
    ASSERT_EQ(c.run(), 0) << c.read("Solver.log");
    const ResultFile result = c.result();
    const ResultFile::Block& last = result.blocks.back();
    for (int i = 1; i <= 40; ++i)
        for (int j = 1; j <= 11; ++j)
            EXPECT_LE(std::fabs(NodeValue(last, 11, i, j, 6)), 1e-5) << i << " " << j;
}

}  // namespace
