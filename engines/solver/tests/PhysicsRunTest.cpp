#include "CaseFolder.h"
#include "InitialState.h"
#include "ItemReader.h"
#include "GridFile.h"
#include "ParameterReader.h"
#include "RunDriver.h"
#include "SolverMain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <sys/wait.h>

namespace fs = std::filesystem;

TEST(PhysicsRun, DepthOver1000mAbortsKeepingTheLog)
{
    // An outlet level 2000 m above the bed: the first advance finds the face depth too large.
    CaseFolder c;
    c.writeLines("HQ.dat",
                 {"         3,      3600,", "         H,         Q,", "2000.00000,  10.00000,",
                  "2000.00000,  10.00000,", "2000.00000,  10.00000,"});
    std::string console;
    EXPECT_EQ(c.run(&console), veks::solver::kRunAborted);
    ASSERT_TRUE(c.exists("Solver.log"));
    const std::string log = c.read("Solver.log");
    EXPECT_EQ(log.rfind("Sub next. worning large depth(m)", 0), 0u) << log;
    EXPECT_NE(console.find("sub next. worning large depth(m)"), std::string::npos);
    // Step 1 is no output step (every 60 s), so only the block of step 0 stands.
    const ResultFile r = ParseResult(c.lines("Case.out"));
    ASSERT_EQ(r.blocks.size(), 1u);
    EXPECT_EQ(r.blocks[0].time, 0.0);
}

TEST(PhysicsRun, SampleCaseRunsEndToEnd)
{
    // The README's main job: scripts/run-sample.sh with the built VekSolver.
    CaseFolder scratch;
    const fs::path work = scratch.dir() / "engine";
    const std::string command = "VEKS_BIN_DIR='" + std::string(VEKS_BIN_DIR)
                                + "' VEKS_SAMPLE_DIR='" + work.string() + "' bash '"
                                + VEKS_SOURCE_DIR + "/scripts/run-sample.sh' > '"
                                + (scratch.dir() / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << scratch.read("out.txt");
    const fs::path caseDir = work / "Sample.file" / "Case1";
    EXPECT_NE(scratch.read("out.txt").find((caseDir / "Case.out").string()), std::string::npos);
    for (const char* name : {"Case.out", "Case.full.out", "Case.chk.out", "Case.out.txt"})
        EXPECT_TRUE(fs::exists(caseDir / name)) << name;
    EXPECT_FALSE(fs::exists(caseDir / "Solver.log"));

    const std::string relative = fs::relative(caseDir, scratch.dir()).string();
    const ResultFile r = ParseResult(scratch.lines(relative + "/Case.out"));
    ASSERT_EQ(r.blocks.size(), 7u);  // one hour, every 600 s from 0
    EXPECT_EQ(r.blocks.back().time, 3600.0);
    // The sample is a project at the grid step, whose grid holds every node's bed fixed until
    // the attribute step marks it erodible: the flood runs through the channel over that bed,
    // and every value stays finite.
    double deepest = 0.0;
    for (std::size_t k = 2; k < r.blocks.back().lines.size(); ++k) {
        const std::vector<std::string> f = Fields(r.blocks.back().lines[k]);
        for (int m = 2; m <= 6; ++m)
            ASSERT_TRUE(std::isfinite(std::stod(f[m]))) << r.blocks.back().lines[k];
        deepest = std::max(deepest, std::stod(f[4]));
    }
    EXPECT_GT(deepest, 1.0);
}

namespace {

using veks::solver::SolverState;

// Water of the cells i = 2..mx-2 [m3].
double InteriorWater(const SolverState& s)
{
    double sum = 0.0;
    for (int j = 1; j <= s.ny - 1; ++j)
        for (int i = 2; i <= s.mx - 2; ++i)
            sum += s.h[s.cell(i, j)] * s.invJc[s.cell(i, j)];
    return sum;
}

// Discharge through the xi-faces of node line i [m3/s].
double SectionFlow(const SolverState& s, int i)
{
    double sum = 0.0;
    for (int j = 1; j <= s.ny - 1; ++j)
        sum += s.qxi[s.face(i, j)] * s.invJf_xi[s.face(i, j)];
    return sum;
}

}  // namespace

TEST(PhysicsRun, SampleFloodUnderTheTemplateClosesItsWaterBudget)
{
    // The engine's own parameter template with the sample's grid and flood, to its end.
    CaseFolder c;
    const fs::path sample = fs::path(VEKS_SOURCE_DIR) / "data" / "sample" / "Sample.file";
    const auto copy = fs::copy_options::overwrite_existing;
    fs::copy_file(sample / "calcdata.txt", c.dir() / "calcdata.txt", copy);
    fs::copy_file(sample / "Case1" / "HQ.dat", c.dir() / "HQ.dat", copy);
    fs::copy_file(fs::path(VEKS_BIN_DIR) / "Solver/en/VekSolver/Case.dat", c.dir() / "Case.dat",
                  copy);
    using veks::engines::ItemReader;
    ItemReader param = ItemReader::FromFile(c.path("Case.dat"));
    ItemReader grid = ItemReader::FromFile(c.path("calcdata.txt"));
    ItemReader hydro = ItemReader::FromFile(c.path("HQ.dat"));
    veks::solver::RunInputs inputs{param, grid, hydro};
    std::ostringstream console, log;
    veks::solver::SolverIo io{console, log};
    SolverState s;
    veks::solver::SolverParams p;
    veks::solver::Hydrograph hq;
    const auto [mx, ny] = veks::engines::ReadGridSize(grid);
    s.allocate(mx, ny);
    veks::solver::InitArrays(s, p, console);
    veks::solver::ReadParameterFile(param, p, c.dir().string(), console);
    veks::solver::SetUpRunState(s, p, hq, inputs, c.dir().string(), "", console);
    ASSERT_EQ(p.nt, 36000);

    const double start = InteriorWater(s);
    double booked = 0.0, inflow = 0.0, previous = 0.0;
    for (int it = 1; it <= p.nt; ++it) {
        const double net = SectionFlow(s, 2) - SectionFlow(s, mx - 1);
        booked += p.dt * (it == 1 ? net : 1.5 * net - 0.5 * previous);
        previous = net;
        inflow += p.dt * SectionFlow(s, 2);
        s.it = it;
        s.time = p.dt * it;
        veks::solver::AdvanceOneStep(s, p, hq, io, p.ibed != 0 && it >= p.n_bed0);
        ASSERT_EQ(s.ierr, 0) << log.str();
    }
    EXPECT_NEAR(InteriorWater(s) - start, booked, 0.01 * inflow);
}
