#include "CaseFolder.h"
#include "Continuity.h"
#include "EddyViscosity.h"
#include "Momentum.h"
#include "PhysicsTestGrid.h"
#include "SuspendedLoad.h"

#include "ThreadFloor.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using veks::solver::test::Channel;

namespace {

// A bend of 200 m radius turning about 70 degrees, 40 m wide, with secondary flow, bed load and
// suspended load: every step of the solver runs, on a grid large enough for five threads.
struct SmallBend : Channel {
    SmallBend() : Channel(121, 41, 2.0, 1.0, 0.001, 0.03)
    {
        reshape(
            [](int i, int j, double& x, double& y) {
                const double a = (i - 1) * 2.0 / 200.0;
                const double r = 240.0 - (j - 1) * 1.0;
                x = r * std::sin(a);
                y = 200.0 - r * std::cos(a);
            },
            [](double x, double y) { return 10.0 - 0.2 * std::atan2(x, 200.0 - y); });
        p.dt = 0.05;
        p.inv_rmin = 1.0 / 20.0;
        sandBedWithSecondaryFlow();
        const double depth = std::pow(0.03 * 1.0 / std::sqrt(0.001), 0.6);
        constantHydrograph(s.zb[s.cell(120, 20)] + depth, 40.0, 1 << 30);
        uniform(depth, 1.0);
        veks::solver::physics::InitSuspendedLoad(s, p);
    }
};

std::unique_ptr<SmallBend> RunOn(int threads, int steps)
{
    omp_set_num_threads(threads);
    auto bend = std::make_unique<SmallBend>();
    bend->run(steps, true);
    return bend;
}

bool SameBits(const veks::solver::Field& a, const veks::solver::Field& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

}  // namespace

TEST(Threads, EveryThreadCountGivesTheSameBits)
{
    const veks::engines::test::SmallThreadFloor floor;
    const auto one = RunOn(1, 100);
    ASSERT_EQ(one->s.ierr, 0) << one->log.str();
    for (const int threads : {2, 3, 8}) {
        const auto many = RunOn(threads, 100);
        ASSERT_EQ(many->s.ierr, 0);
        const auto& a = one->s;
        const auto& b = many->s;
        EXPECT_TRUE(SameBits(a.h, b.h)) << threads;
        EXPECT_TRUE(SameBits(a.qxi, b.qxi)) << threads;
        EXPECT_TRUE(SameBits(a.qeta, b.qeta)) << threads;
        EXPECT_TRUE(SameBits(a.u, b.u)) << threads;
        EXPECT_TRUE(SameBits(a.v, b.v)) << threads;
        EXPECT_TRUE(SameBits(a.zb, b.zb)) << threads;
        EXPECT_TRUE(SameBits(a.c, b.c)) << threads;
        EXPECT_TRUE(SameBits(a.sfxi, b.sfxi)) << threads;
        EXPECT_TRUE(SameBits(a.txx, b.txx)) << threads;
    }
}

TEST(Threads, SharesOfOneRowOrNoneGiveTheBitsOfOneThread)
{
    const veks::engines::test::SmallThreadFloor floor(100);
    // A meander five cells wide, whose curvature changes sign, with a drying bank, secondary
    // flow, bed load and suspended load: on five threads each thread has one row of cells, on eight some have
    // none; the secondary flow's rows beside a neighbour's and the concentrations that a
    // neighbour's transport reads are where the threads meet.
    auto run = [](int threads) {
        omp_set_num_threads(threads);
        auto ch = std::make_unique<Channel>(300, 6, 2.0, 2.0, 0.001, 0.03);
        ch->reshape(
            [](int i, int j, double& x, double& y) {
                const double a = 0.5 * std::sin(i / 25.0);
                x = 2.0 * i - (j - 3.5) * 2.0 * std::sin(a);
                y = (j - 3.5) * 2.0 * std::cos(a) + 15.0 * std::cos(i / 25.0);
            },
            // The bed rises towards one bank, whose cells run shallow and dry.
            [](double x, double y) {
                return 10.0 - 0.001 * x + 0.22 * (y - 15.0 * std::cos(x / 50.0));
            });
        ch->p.dt = 0.1;
        ch->p.inv_rmin = 1.0 / 10.0;
        ch->sandBedWithSecondaryFlow();
        const double depth = std::pow(0.03 * 1.0 / std::sqrt(0.001), 0.6);
        ch->constantHydrograph(ch->s.zb[ch->s.cell(299, 3)] + depth, 10.0, 1 << 30);
        ch->uniform(depth, 1.0);
        veks::solver::physics::InitSuspendedLoad(ch->s, ch->p);
        ch->run(40, true);
        return ch;
    };
    const auto one = run(1);
    ASSERT_EQ(one->s.ierr, 0) << one->log.str();
    using State = veks::solver::SolverState;
    for (const int threads : {2, 3, 5, 8}) {
        const auto many = run(threads);
        EXPECT_EQ(many->console.str(), one->console.str()) << threads;
        for (const auto field :
             {&State::h, &State::qxi, &State::qeta, &State::u, &State::v, &State::curv,
              &State::sfxi, &State::sfeta, &State::txx, &State::txy, &State::tyy, &State::zb,
              &State::zb_new, &State::dz, &State::c, &State::c_new, &State::cbe, &State::cb,
              &State::Kh, &State::dc, &State::qbx, &State::qby, &State::qbxi,
              &State::qbeta})
            EXPECT_TRUE(SameBits(one->s.*field, many->s.*field)) << threads;
    }
    // The run has what the threads share: curvature of both signs and sediment that moves.
    const auto [low, high] = std::minmax_element(one->s.curv.begin(), one->s.curv.end());
    EXPECT_LT(*low, 0.0);
    EXPECT_GT(*high, 0.0);
    EXPECT_NE(one->s.zb, one->s.zb0);
}

TEST(Threads, SampleCaseWritesTheSameFilesOnOneTwoAndEightThreads)
{
    // The bundled sample case, its first quarter hour (the bed moves from 0.1 h on). Its grid
    // is small enough to stay on one thread whatever is asked; the files must not depend on
    // what is asked either.
    const std::filesystem::path sample =
        std::filesystem::path(VEKS_SOURCE_DIR) / "data" / "sample" / "Sample.file";
    std::vector<std::string> first;
    for (const int threads : {1, 2, 8}) {
        CaseFolder c;
        for (const char* name : {"Case1/Case.dat", "Case1/HQ.dat", "calcdata.txt"}) {
            std::filesystem::copy_file(sample / name,
                                       c.dir() / std::filesystem::path(name).filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        c.setValue("end time (h)", "0.25");
        omp_set_num_threads(threads);
        std::string console;
        ASSERT_EQ(c.run(&console), 0) << console;
        std::vector<std::string> files;
        for (const char* name : {"Case.out", "Case.full.out", "Case.chk.out"})
            files.push_back(c.read(name));
        ASSERT_GT(files[0].size(), 100000u);
        if (first.empty())
            first = files;
        else
            EXPECT_TRUE(files == first) << threads << " threads";
    }
    omp_set_num_threads(omp_get_num_procs());
}

TEST(Threads, AbortMessagesAndStateAreThoseOfOneThread)
{
    const veks::engines::test::SmallThreadFloor floor;
    // A wide straight channel with two runaway nodes for the eddy viscosity and two unusable
    // cells for the level advance, each pair in the rows of different threads.
    struct Outcome {
        std::string console, log;
        veks::solver::Field txx, U, V;
    };
    auto run = [](int threads) {
        omp_set_num_threads(threads);
        Channel ch(121, 41, 2.0, 1.0, 0.001, 0.03);
        ch.uniform(1.0, 1.0);
        for (const auto& [i, j] : {std::pair{60, 35}, std::pair{20, 5}})
            ch.s.n[ch.s.cell(i, j)] = 1000.0;  // u*^2 = n^2 g u^2 / h^(1/3) far past 1e5
        veks::solver::physics::ComputeEddyViscosity(ch.s, ch.p, ch.io);
        ch.s.h_new[ch.s.cell(70, 30)] = std::nan("");
        ch.s.h_new[ch.s.cell(30, 8)] = 2000.0;
        veks::solver::physics::AdvanceTimeLevel(ch.s, ch.p, ch.io);
        return Outcome{ch.console.str(), ch.log.str(), ch.s.txx, ch.s.U, ch.s.V};
    };
    const Outcome one = run(1);
    // Both runaway nodes in node order, then the first unusable cell in node order only.
    EXPECT_LT(one.console.find("   20    5"), one.console.find("   60   35")) << one.console;
    EXPECT_NE(one.console.find("large depth(m)   30    8"), std::string::npos) << one.console;
    EXPECT_EQ(one.console.find("   70   30"), std::string::npos) << one.console;
    for (const int threads : {2, 5}) {
        const Outcome many = run(threads);
        EXPECT_EQ(many.console, one.console) << threads;
        EXPECT_EQ(many.log, one.log) << threads;
        EXPECT_TRUE(SameBits(many.txx, one.txx)) << threads;
        EXPECT_TRUE(SameBits(many.U, one.U)) << threads;
        EXPECT_TRUE(SameBits(many.V, one.V)) << threads;
    }
}

TEST(Threads, WholeStepsThatAbortWriteTheMessagesAndStateOfOneThread)
{
    const veks::engines::test::SmallThreadFloor floor;
    // The bend of the first test, settled for 20 steps; then two runaway cells for the eddy
    // viscosity in the rows of different threads and a cell too deep for the advance of the
    // level, and the steps go on within the one parallel region of each step, through the
    // aborts.
    struct Outcome {
        std::string console, log;
        std::unique_ptr<SmallBend> bend;
    };
    auto run = [](int threads) {
        auto bend = RunOn(threads, 20);
        for (const auto& [i, j] : {std::pair{90, 33}, std::pair{30, 6}})
            bend->s.n[bend->s.cell(i, j)] = 1000.0;
        bend->s.h[bend->s.cell(60, 20)] = 2500.0;
        bend->run(3, true);
        return Outcome{bend->console.str(), bend->log.str(), std::move(bend)};
    };
    const Outcome one = run(1);
    ASSERT_EQ(one.bend->s.ierr, 1);
    EXPECT_LT(one.console.find("   30    6"), one.console.find("   90   33")) << one.console;
    EXPECT_NE(one.console.find("large depth(m)"), std::string::npos) << one.console;
    for (const int threads : {2, 3, 8}) {
        const Outcome many = run(threads);
        EXPECT_EQ(many.console, one.console) << threads;
        EXPECT_EQ(many.log, one.log) << threads;
        const auto& a = one.bend->s;
        const auto& b = many.bend->s;
        EXPECT_EQ(b.ierr, 1) << threads;
        using State = veks::solver::SolverState;
        for (const auto field : {&State::h, &State::qxi, &State::qeta, &State::U, &State::V,
                                 &State::u, &State::v, &State::speed, &State::txx, &State::zb,
                                 &State::c})
            EXPECT_TRUE(SameBits(a.*field, b.*field)) << threads;
    }
}

TEST(Threads, MomentumOfBothDirectionsInOnePassGivesTheBitsOfEachApart)
{
    const veks::engines::test::SmallThreadFloor floor;
    // A meandering channel of 1300 x 9 nodes, wider than two strips of columns of the pass,
    // settled for 5 steps, with structure lines beside the strips' edges.
    Channel ch(1300, 9, 1.0, 2.0, 0.001, 0.03);
    ch.reshape(
        [](int i, int j, double& x, double& y) {
            const double a = 0.4 * std::sin(i / 60.0);
            x = i - (j - 5) * 2.0 * std::sin(a);
            y = (j - 5) * 2.0 * std::cos(a) + 20.0 * std::cos(i / 60.0);
        },
        [](double x, double y) { return 10.0 - 0.001 * x + 0.01 * y * y / 16.0; });
    const double depth = std::pow(0.03 * 1.0 / std::sqrt(0.001), 0.6);
    ch.constantHydrograph(ch.s.zb[ch.s.cell(1299, 5)] + depth, 20.0, 1 << 30);
    ch.uniform(depth, 1.0);
    omp_set_num_threads(1);
    ch.run(5);
    ASSERT_EQ(ch.s.ierr, 0) << ch.log.str();
    // Flow against the grid at the faces beside the strips' edges, so that the upwind faces
    // lie across an edge.
    for (int j = 1; j <= 8; ++j) {
        for (const int i : {513, 514, 1025, 1026})
            ch.s.U[ch.s.face(i, j)] = -0.5 * ch.s.U[ch.s.face(i, j)];
    }
    ch.p.n_line = 3;
    const int lines[3][3] = {{514, 3, 1}, {515, 4, 3}, {1027, 6, 2}};
    for (int k = 1; k <= 3; ++k) {
        ch.p.line_i[k] = lines[k - 1][0];
        ch.p.line_j[k] = lines[k - 1][1];
        ch.p.line_type[k] = lines[k - 1][2];
    }

    using State = veks::solver::SolverState;
    const auto outputs = {&State::qxi_new, &State::qeta_new, &State::dqxi, &State::dqxi_prev,
                          &State::dqeta, &State::dqeta_prev};
    std::vector<veks::solver::Field> before, apart;
    for (const auto field : outputs)
        before.push_back(ch.s.*field);
    veks::solver::physics::SolveMomentumXi(ch.s, ch.p);
    veks::solver::physics::SolveMomentumEta(ch.s, ch.p);
    for (const auto field : outputs)
        apart.push_back(ch.s.*field);
    for (const int threads : {1, 2, 3}) {
        omp_set_num_threads(threads);
        int k = 0;
        for (const auto field : outputs)
            ch.s.*field = before[k++];
        veks::solver::physics::SolveMomentum(ch.s, ch.p);
        k = 0;
        for (const auto field : outputs)
            EXPECT_TRUE(SameBits(ch.s.*field, apart[k++])) << threads << " " << k;
    }
    EXPECT_NE(apart[0], before[0]);
}
