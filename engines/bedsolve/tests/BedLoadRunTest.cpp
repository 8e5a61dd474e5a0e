/*
 * Runs the default steady-flow case through the whole engine once, checks the text and length of
 * its output files, then holds each result block to uniform flow over an unmoved bed.
 */
#include "BedCase.h"

#include "BedLoadInput.h"
#include "BedLoadState.h"
#include "EngineLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using veks::engines::kRunComplete;

namespace {

constexpr int NJ = 11;

// Largest |second difference| of the centre-line water level over 3 <= i <= 38.
double LevelCurvature(const ResultFile::Block& b)
{
    // A straight water surface gives zero, while a node-to-node zigzag of amplitude a gives 4a, so
    // the 0.001 limit used below catches ripples above 0.25 mm.
    double worst = 0.0;
    auto level = [&](int i) { return At(b, NJ, i, 6, 4) + At(b, NJ, i, 6, 5); };
    for (int i = 4; i <= 37; ++i)
        worst = std::max(worst, std::fabs(level(i + 1) - 2.0 * level(i) + level(i - 1)));
    return worst;
}

TEST(BedLoadRun, SteadyUniformFlowStaysUniformAndWritesItsFiles)
{
    BedCase c;
    std::string console;
    ASSERT_EQ(c.run(&console), kRunComplete) << console;
    const std::vector<std::string> out = c.lines("Case.out");
    EXPECT_EQ(out.size(), 6191u);
    EXPECT_EQ(out.at(1), "           0.00,        7200.00,         600.00,");
    EXPECT_EQ(out.at(4).substr(0, 30), "    i,    j,       x座標(m),");
    EXPECT_FALSE(c.exists("Solver.log"));
    EXPECT_EQ(c.lines("Case.con.out").size(), 4841u);

    const ResultFile r = c.result();
    // 7200 s at intervals of 600 s gives 12 blocks, plus the one at time 0.
    ASSERT_EQ(r.blocks.size(), 13u);
    const double hn = c.normalDepth(40.0);
    // Discharge over width is 1.0 m2/s, so a depth of 0.8 m would mean 1.25 m/s.
    const double un = 40.0 / 40.0 / hn;
    for (const ResultFile::Block& b : r.blocks) {
        SCOPED_TRACE(b.time);
        for (int i = 3; i <= 38; ++i) {
            for (int j = 1; j <= NJ; ++j) {
                EXPECT_NEAR(At(b, NJ, i, j, 4), hn, 0.01 * hn) << i << " " << j;
                EXPECT_NEAR(At(b, NJ, i, j, 2), un, 0.01 * un) << i << " " << j;
            }
        }
        for (int i = 1; i <= 40; ++i) {
            for (int j = 1; j <= NJ; ++j) {
                EXPECT_LE(std::fabs(At(b, NJ, i, j, 3)), 0.005);
                EXPECT_EQ(At(b, NJ, i, j, 6), 0.0);
            }
        }
        EXPECT_LT(LevelCurvature(b), 0.001);
    }
}

}  // namespace
