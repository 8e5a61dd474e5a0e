/*
 * Runs channel cases and measures the computed flow against figures worked out here. Most tests
 * let MixCase run the engine to its end and read the result blocks; some also pass a callback that
 * sees the live MixRun, and the water budget test steps the engine by hand. The helpers turn
 * arrays into volumes and fluxes, in which a sum over node areas must agree with what crosses the
 * outer faces.
 */
#include "MixCase.h"

#include "MixFlow.h"
#include "MixMomentum.h"
#include "MixState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

// The flow of the whole field against independent solutions: uniform flow at normal depth,
// the water budget of every pass, symmetry across the channel, turned grids, a lake at rest,
// a bank bump under the lateral time-step limit, a drawdown against the energy equation, and
// the sample project's flood over its curved reach with dry floodplains.
namespace {

using veks::mixsolve::MixRun;

// Speed does not depend on direction, so it can be compared between a grid and its turned copy.
double Speed(const ResultFile::Block& b, int nj, int i, int j)
{
    return std::hypot(NodeValue(b, nj, i, j, 2), NodeValue(b, nj, i, j, 3));
}

// The bands of uniform flow in the reach clear of both ends.
void ExpectUniformFlow(const ResultFile::Block& b, const ChannelSpec& s)
{
    // The depth limits are absolute numbers and s supplies just nj, so a channel with another
    // slope, roughness, width or discharge would need limits of its own.
    for (int i = 5; i <= 35; ++i) {
        for (int j = 2; j <= 10; ++j) {
            const double h = NodeValue(b, s.nj, i, j, 4);
            EXPECT_GE(h, 0.959) << i << " " << j;
            EXPECT_LE(h, 0.993) << i << " " << j;
            EXPECT_LE(std::fabs(NodeValue(b, s.nj, i, j, 3)), 0.01) << i << " " << j;
        }
    }
}

TEST(MixsolvePhysics, SteadyInflowKeepsNormalDepthSymmetricAndSteady)
{
    MixCase c;
    const ChannelSpec& s = c.spec();
    double worstDischarge = 0.0;
    // The callback skips passes until the clock reaches the end, then has the engine fill QCR and
    // keeps the largest relative error of the discharge over the sections.
    ASSERT_EQ(c.run(nullptr,
                    [&](MixRun& r) {
                        if (r.p.TIME < r.p.TEND)
                            return;
                        veks::mixsolve::SectionDischarge(r);
                        for (int i = 1; i <= r.NX - 2; ++i)
                            worstDischarge =
                                std::max(worstDischarge, std::fabs(r.a.QCR[i] / s.q - 1.0));
                    }),
              0);
    EXPECT_LE(worstDischarge, 0.005);
    const ResultFile result = c.result();
    // One block at the start and one per 600 s up to 7200 make 13; index 6 is the block at 3600 s.
    ASSERT_EQ(result.blocks.size(), 13u);
    for (std::size_t k = 6; k < result.blocks.size(); ++k)
        ExpectUniformFlow(result.blocks[k], s);

    const ResultFile::Block& last = result.blocks.back();
    std::vector<double> x, level;
    for (int i = 5; i <= 35; ++i) {
        x.push_back((i - 1) * s.dx);
        level.push_back(NodeValue(last, s.nj, i, 6, 4) + NodeValue(last, s.nj, i, 6, 5));
        if (level.size() > 1) {
            EXPECT_LT(level.back(), level[level.size() - 2]) << i;
        }
    }
    // A least-squares line through the water level along the middle of the channel. In uniform
    // flow the surface runs parallel to the bed, so the fitted fall, -sxy / sxx, must match the
    // bed slope within 5 percent.
    const double xm = (x.front() + x.back()) / 2.0;
    double sxy = 0.0, sxx = 0.0;
    const double lm = [&] {
        double t = 0;
        for (double l : level)
            t += l;
        return t / level.size();
    }();
    for (std::size_t k = 0; k < x.size(); ++k) {
        sxy += (x[k] - xm) * (level[k] - lm);
        sxx += (x[k] - xm) * (x[k] - xm);
    }
    EXPECT_NEAR(-sxy / sxx, s.slope, 0.05 * s.slope);

    // Column j mirrors 12 - j, so 1 pairs with 11 and 5 with 7, while 6 is the axis. The tiny
    // constant in the velocity tolerance lets two zeros compare as near.
    for (int i = 1; i <= s.ni; ++i) {
        for (int j = 1; j <= 5; ++j) {
            const double h = NodeValue(last, s.nj, i, j, 4);
            EXPECT_NEAR(NodeValue(last, s.nj, i, 12 - j, 4), h, 0.01 * h) << i << " " << j;
            const double u = NodeValue(last, s.nj, i, j, 2);
            EXPECT_NEAR(NodeValue(last, s.nj, i, 12 - j, 2), u, 0.01 * std::fabs(u) + 1e-9)
                << i << " " << j;
        }
    }
    // Velocities and depth, fields 2 to 4, must barely change over the last output interval. The
    // loop starts at 2 to pass over the time and the caption.
    const ResultFile::Block& before = result.blocks[result.blocks.size() - 2];
    for (std::size_t k = 2; k < last.lines.size(); ++k) {
        const std::vector<std::string> a = Fields(last.lines[k]);
        const std::vector<std::string> b = Fields(before.lines[k]);
        for (int v = 2; v <= 4; ++v)
            EXPECT_NEAR(std::stod(a[v]), std::stod(b[v]), 5e-4) << last.lines[k];
    }
}

// The bank rows show the flow along the bank, as fast as their neighbours nearly, on every
// grid.
TEST(MixsolvePhysics, TurnedGridsGiveTheSameFlow)
{
    MixCase original;
    ASSERT_EQ(original.run(), 0);
    const ResultFile reference = original.result();
    const ChannelSpec& s = original.spec();
    const ResultFile::Block& last = reference.blocks.back();
    for (int i = 2; i < s.ni; ++i) {
        for (const int j : {1, s.nj}) {
            // The inner neighbour of a bank is column 2 on one side and nj - 1 on the other.
            const double inner = Speed(last, s.nj, i, j == 1 ? 2 : j - 1);
            EXPECT_EQ(NodeValue(last, s.nj, i, j, 3), 0.0) << i << " " << j;
            EXPECT_GT(NodeValue(last, s.nj, i, j, 2), 0.8 * inner) << i << " " << j;
        }
    }
    for (double turn : {90.0, 180.0}) {
        ChannelSpec spec;
        spec.turn = turn;
        MixCase turned(spec);
        ASSERT_EQ(turned.run(), 0) << turn;
        const ResultFile result = turned.result();
        const ResultFile::Block& a = reference.blocks.back();
        const ResultFile::Block& b = result.blocks.back();
        for (int i = 1; i <= s.ni; ++i) {
            for (int j = 1; j <= s.nj; ++j) {
                EXPECT_NEAR(NodeValue(b, s.nj, i, j, 4), NodeValue(a, s.nj, i, j, 4), 1e-3)
                    << turn << " " << i << " " << j;
                const double v = Speed(a, s.nj, i, j);
                EXPECT_NEAR(Speed(b, s.nj, i, j), v, 0.01 * v) << turn << " " << i << " " << j;
            }
        }
    }
}

// TRAFL belongs to cells, so a node takes the mean of the four cells around it. The value is an
// inverse area: a node standing for 100 m2 has 0.01, and dividing by it multiplies by the area.
// Row or column i - 1 and j - 1 must exist.
double NodeJacobian(const veks::mixsolve::MixArrays& a, int i, int j)
{
    return 0.25 * (a.TRAFL(i, j) + a.TRAFL(i - 1, j) + a.TRAFL(i, j - 1) + a.TRAFL(i - 1, j - 1));
}

// Water over the nodes that continuity updates [m3].
double Water(const MixRun& r)
{
    // Sums the level, not the depth. The bed's share is the same before and after a pass as long
    // as the bed stays put, so it drops out of the difference the caller takes.
    double w = 0.0;
    for (int i = 2; i <= r.NX - 2; ++i)
        for (int j = 2; j <= r.NY - 1; ++j)
            w += r.a.Z(i, j) / NodeJacobian(r.a, i, j);
    return w;
}

// Net flux into those nodes through their end and bank faces [m3/s].
double NetFlux(const MixRun& r, const veks::mixsolve::Array2& h, const veks::mixsolve::Array2& ux,
               const veks::mixsolve::Array2& vy)
{
    // Only the outer faces are needed, because a face between two counted nodes gives to one what
    // it takes from the other. Face 1 lies between nodes 1 and 2, and face NX - 2 between NX - 2
    // and NX - 1; depth and Jacobian are averaged to the face. Flow in the direction of rising
    // index enters at the low side and leaves at the high side, hence the signs.
    const veks::mixsolve::MixArrays& a = r.a;
    const int NX = r.NX;
    const int NY = r.NY;
    double in = 0.0;
    for (int j = 2; j <= NY - 1; ++j) {
        in += ux(1, j) * 0.5 * (h(2, j) + h(1, j)) / (0.5 * (a.TRAFL(1, j) + a.TRAFL(1, j - 1)));
        in -= ux(NX - 2, j) * 0.5 * (h(NX - 2, j) + h(NX - 1, j))
              / (0.5 * (a.TRAFL(NX - 2, j) + a.TRAFL(NX - 2, j - 1)));
    }
    for (int i = 2; i <= NX - 2; ++i) {
        in += vy(i, 1) * 0.5 * (h(i, 2) + h(i, 1)) / (0.5 * (a.TRAFL(i, 1) + a.TRAFL(i - 1, 1)));
        in -= vy(i, NY - 1) * 0.5 * (h(i, NY - 1) + h(i, NY))
              / (0.5 * (a.TRAFL(i, NY - 1) + a.TRAFL(i - 1, NY - 1)));
    }
    return in;
}

TEST(MixsolvePhysics, RisingFloodKeepsTheWaterBudgetOfEveryPass)
{
    MixCase c;
    c.setHydrograph({{c.normalLevel(20.0), 20.0}, {c.normalLevel(40.0), 40.0}}, 3600.0);
    std::unique_ptr<MixRun> run = c.start();
    MixRun& r = *run;
    double worst = 0.0;
    while (r.p.TIME < 3600.0) {
        // Taken before PrepareFlowStep, so water that step might add to the counted nodes shows up
        // in the change.
        const double before = Water(r);
        veks::mixsolve::PrepareFlowStep(r);
        const double atEntry = NetFlux(r, r.a.H, r.a.UX, r.a.VY);
        r.ISTAGE = 1;
        veks::mixsolve::WATERSURFACE(r);
        veks::mixsolve::WATERVELOCITY(r);
        // The fluxes of stage 1 come from the PR arrays and are read between the two stages. The
        // change over the pass must equal the time step times the mean of the flux at entry and
        // this one.
        const double afterStage1 = NetFlux(r, r.a.HPR, r.a.UXPR, r.a.VYPR);
        r.ISTAGE = 2;
        veks::mixsolve::WATERSURFACE(r);
        veks::mixsolve::WATERVELOCITY(r);
        const double change = Water(r) - before;
        worst = std::max(worst, std::fabs(change - r.p.DT * 0.5 * (atEntry + afterStage1)));
    }
    // Allows a hundred-thousandth of what 40 m3/s brings in one pass: for a step of 0.5 s that is
    // 0.0002 m3.
    EXPECT_LE(worst, 1e-5 * r.p.DT * 40.0);

    ASSERT_EQ(c.run(), 0);
    const ResultFile result = c.result();
    ExpectUniformFlow(result.blocks.back(), c.spec());
}

TEST(MixsolvePhysics, LakeOverBumpsStaysAtRest)
{
    ChannelSpec spec;
    spec.slope = 0.0;
    spec.q = 0.0;
    spec.bump = [](int i, int j) {
        return 0.4 * std::exp(-((i - 15) * (i - 15) / 8.0 + (j - 4) * (j - 4) / 3.0))
               + 0.25 * std::exp(-((i - 28) * (i - 28) / 5.0 + (j - 8) * (j - 8) / 2.0));
    };
    MixCase c(spec);
    double top = -1e9;
    for (int i = 1; i <= spec.ni; ++i)
        for (int j = 1; j <= spec.nj; ++j)
            top = std::max(top, spec.bump(i, j));
    // The higher bump rises about 0.4 m, so the level is near 1.4 m and the shallowest node still
    // has 1 m of water. Over the bumps depth and bed differ from node to node, yet their sum must
    // stay level.
    const double lake = top + 1.0;
    c.setHydrograph({{lake, 0.0}}, 0.0);
    ASSERT_EQ(c.run(), 0);
    const ResultFile result = c.result();
    const ResultFile::Block& last = result.blocks.back();
    EXPECT_EQ(last.time, 7200.0);
    for (int i = 1; i <= spec.ni; ++i) {
        for (int j = 1; j <= spec.nj; ++j) {
            EXPECT_NEAR(NodeValue(last, spec.nj, i, j, 4) + NodeValue(last, spec.nj, i, j, 5),
                        lake, 1e-3)
                << i << " " << j;
            EXPECT_LT(Speed(last, spec.nj, i, j), 0.005) << i << " " << j;
        }
    }
}

// The bump is laid into the settled flow of the straight channel, continued hot.
TEST(MixsolvePhysics, BankBumpStaysCalmUnderTheLateralStepLimit)
{
    MixCase settled;
    ASSERT_EQ(settled.run(), 0);
    const std::string flow = settled.read("Flow.prn");
    for (double courant : {0.15, 0.3, 0.39}) {
        ChannelSpec spec;
        spec.bump = [](int i, int j) { return (i == 20 || i == 21) && j <= 2 ? 0.03 : 0.0; };
        MixCase c(spec);
        c.write("Flow.prn", flow);
        c.setLine(3, "3");
        // The step is the given fraction of the time a shallow-water wave needs to cross one
        // lateral spacing: for 4 m and a depth of 1 m, 0.15 gives about 0.19 s.
        const double dt = courant * spec.dy / std::sqrt(9.81 * c.normalDepth(spec.q));
        char value[32];
        std::snprintf(value, sizeof value, "%.7f", dt);
        c.setLine(7, value);
        // The times are derived from the step as written, after rounding. An end at 3999.5 steps
        // is passed on step 4000, clear of rounding, and the interval comes out as 1000 steps,
        // which gives blocks at 0, 1000, 2000, 3000 and 4000 steps. The buffer still holds the end
        // time when the interval is computed, so these lines must keep their order.
        std::snprintf(value, sizeof value, "%.4f", 3999.5 * std::atof(value));
        c.setLine(6, value);
        std::snprintf(value, sizeof value, "%.7f", 1000.0 * std::atof(value) / 3999.5);
        c.setLine(8, value);
        ASSERT_EQ(c.run(), 0) << courant;
        const ResultFile result = c.result();
        ASSERT_EQ(result.blocks.size(), 5u) << courant;
        const ResultFile::Block& last = result.blocks.back();
        const ResultFile::Block& before = result.blocks[3];
        for (std::size_t k = 2; k < last.lines.size(); ++k) {
            const std::vector<std::string> a = Fields(last.lines[k]);
            const std::vector<std::string> b = Fields(before.lines[k]);
            for (int v = 2; v <= 4; ++v) {
                ASSERT_TRUE(std::isfinite(std::stod(a[v]))) << courant << last.lines[k];
                EXPECT_NEAR(std::stod(a[v]), std::stod(b[v]), 1e-4)
                    << courant << " " << last.lines[k];
            }
            EXPECT_LT(std::fabs(std::stod(a[3])), 0.05) << courant << " " << last.lines[k];
        }
    }
}

// Depth of gradually varied flow from depth h at the last node upstream to every node at
// along-channel positions x, by the energy equation with the friction of bed and walls,
// integrated by Runge-Kutta.
std::vector<double> VariedFlowDepths(const std::vector<double>& x, double h, double width,
                                     double q, double n, double slope)
{
    // The friction slope follows Manning, with the wetted perimeter of the bed and two walls. The
    // denominator reaches zero at critical flow, so the curve holds for depths clear of that.
    auto dhdx = [&](double d) {
        const double area = width * d;
        const double radius = area / (width + 2.0 * d);
        const double friction = n * n * q * q / (area * area * std::pow(radius, 4.0 / 3.0));
        const double froude2 = q * q * width / (9.81 * area * area * area);
        return (slope - friction) / (1.0 - froude2);
    };
    std::vector<double> depths(x.size());
    // The march goes from the last position back to the first, so with x ascending dx is negative:
    // nodes 25 m apart give 50 steps of -0.5 m. The vector must not be empty.
    depths.back() = h;
    for (std::size_t k = x.size() - 1; k > 0; --k) {
        const int steps = 50;
        const double dx = (x[k - 1] - x[k]) / steps;
        for (int s = 0; s < steps; ++s) {
            const double k1 = dhdx(h);
            const double k2 = dhdx(h + 0.5 * dx * k1);
            const double k3 = dhdx(h + 0.5 * dx * k2);
            const double k4 = dhdx(h + dx * k3);
            h += dx / 6.0 * (k1 + 2.0 * k2 + 2.0 * k3 + k4);
        }
        depths[k - 1] = h;
    }
    return depths;
}

TEST(MixsolvePhysics, DrawdownFollowsTheEnergyEquationToTheOutlet)
{
    ChannelSpec spec;
    spec.nj = 21;
    spec.q = 80.0;
    MixCase c(spec);
    // A level 0.2 m below normal at the outlet makes the depth fall towards it.
    c.setHydrograph({{c.normalLevel(spec.q) - 0.2, spec.q}}, 0);
    std::vector<double> x, depth;
    ASSERT_EQ(c.run(nullptr,
                    [&](MixRun& r) {
                        if (r.p.TIME < r.p.TEND)
                            return;
                        const int j = r.NY / 2;
                        for (int i = 2; i <= r.NX; ++i) {
                            x.push_back(r.a.X(i, j));
                            depth.push_back(r.a.Z(i, j) - r.a.ZB(i, j));
                        }
                    }),
              0);
    ASSERT_FALSE(x.empty());
    const std::vector<double> expected = VariedFlowDepths(
        x, depth.back(), (spec.nj - 1) * spec.dy, spec.q, spec.n, spec.slope);
    // Makes sure there is a curve to compare; a nearly uniform depth would prove little.
    EXPECT_GT(expected.front() - expected.back(), 0.15);
    // The last node is left out, as the expected curve starts from its computed depth.
    for (std::size_t k = 0; k + 1 < x.size(); ++k)
        EXPECT_NEAR(depth[k], expected[k], 0.01) << x[k];
}

std::string SampleFile(const std::string& name)
{
    // Binary mode passes the bytes on unchanged. A file that cannot be opened yields an empty
    // string.
    std::ifstream in(std::filesystem::path(VEKS_SOURCE_DIR) / "data/sample/Sample.file" / name,
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The engine's own template with the sample's grid and hydrograph; the water that entered by
// the hydrograph is the water that left through the outlet face plus what the reach gained.
TEST(MixsolvePhysics, SampleFloodRunsToItsEndKeepingTheWaterBudget)
{
    struct Case {
        const char* type;
        const char* dt;
    };
    for (const Case k : {Case{"2", "0.5"}, Case{"1", "0.1"}}) {
        MixCase c;
        c.write("calcdata.txt", SampleFile("calcdata.txt"));
        c.write("HQ.dat", SampleFile("Case1/HQ.dat"));
        c.setLine(2, k.type);
        c.setLine(5, "360.0");
        c.setLine(6, "3600.0");
        c.setLine(7, k.dt);
        double entered = 0.0, left = 0.0, first = -1.0, last = 0.0, end = 0.0;
        std::string console;
        const int status = c.run(&console, [&](MixRun& r) {
            const veks::mixsolve::MixArrays& a = r.a;
            last = 0.0;
            // Uses depth, so a bed that moved between the first and the last sum would not count
            // as water.
            for (int i = 2; i <= r.NX - 2; ++i)
                for (int j = 2; j <= r.NY - 1; ++j)
                    last += (a.Z(i, j) - a.ZB(i, j)) / NodeJacobian(a, i, j);
            // The first call comes before any pass. It records the starting volume and adds no
            // flow; the negative start value marks that it has not happened yet.
            if (first < 0.0) {
                first = last;
                return;
            }
            const int NX = r.NX;
            double out = 0.0;
            for (int j = 2; j <= r.NY - 1; ++j)
                out += a.UX(NX - 2, j) * 0.5 * (a.H(NX - 2, j) + a.H(NX - 1, j))
                       / (0.5 * (a.TRAFL(NX - 2, j) + a.TRAFL(NX - 2, j - 1)));
            // Both sums take one rate per pass times the step, and the budget is held to 1 percent
            // of the inflow.
            entered += r.QIN * r.p.DT;
            left += out * r.p.DT;
            end = r.p.TIME;
        });
        ASSERT_EQ(status, 0) << k.type << " " << k.dt << console;
        EXPECT_GE(end, 3600.0) << k.type << " " << k.dt;
        // Over 3600 s this is a mean inflow of about 69 m3/s, so the relative tolerance below
        // rests on a real flood.
        EXPECT_GT(entered, 2.5e5);
        EXPECT_NEAR(left + (last - first), entered, 0.01 * entered) << k.type << " " << k.dt;
    }
}

}  // namespace
