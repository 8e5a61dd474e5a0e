// Full VekSolver time step, flow and bed together, on a curved channel of 200 x 40, 800 x 160
// and 2000 x 400 nodes, on 1 thread, on 8 and on the engine's default count (threads:0); and
// the writing of one result block of 800 x 160 nodes. Reports cell-steps per second and checks
// that the step allocates nothing. An earlier commit is measured side by side with
// scripts/bench-baseline.sh, which builds it into a folder of its own.
// Run: build/bin/veksolver_step_benchmark

#include "BenchmarkThreads.h"
#include "CountingAllocator.h"
#include "EngineThreads.h"
#include "LineFile.h"
#include "PhysicsTestGrid.h"
#include "ResultFile.h"
#include "SuspendedLoad.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <sstream>

namespace {

using veks::engines::test::SetBenchmarkThreads;
using veks::solver::test::Channel;

// A bend of 1 km radius turning 115 degrees, 78 m wide, 2 km long; 0.3 mm sand, secondary
// flow and suspended load on. scale 1 gives 200 x 40 nodes, scale 4 gives 800 x 160 nodes and
// scale 10 gives 2000 x 400 nodes on the same bend, with the time step cut to keep the lateral
// Courant number at about 0.15. The grid is right-handed as the generator makes it (j from
// the outer bank towards the centre of the bend), so that its Jacobian is positive and the
// inflow enters.
struct Bend : Channel {
    explicit Bend(int scale)
        : Channel(200 * scale, 40 * scale, 10.0 / scale, 2.0 / scale, 0.001, 0.03)
    {
        const double ds = 10.0 / scale, dn = 2.0 / scale;
        const int ny = s.ny;
        reshape(
            [=](int i, int j, double& x, double& y) {
                const double a = (i - 1) * ds / 1000.0;
                const double r = 1000.0 + (ny - 1) * dn - (j - 1) * dn;
                x = r * std::sin(a);
                y = 1000.0 - r * std::cos(a);
            },
            [](double x, double y) {
                const double a = std::atan2(x, 1000.0 - y);
                return 10.0 - 0.001 * 1000.0 * a;
            });
        p.dt = 0.1 / scale;
        p.inv_rmin = 1.0 / 50.0;
        sandBedWithSecondaryFlow();
        const double depth = std::pow(0.03 * 1.0 / std::sqrt(0.001), 0.6);
        constantHydrograph(s.zb[s.cell(s.mx - 1, s.ny / 2)] + depth, 40.0, 1 << 30);
        uniform(depth, 1.0);
        veks::solver::physics::InitSuspendedLoad(s, p);
        run(100, true);  // past the start-up of the flow
    }
};

// One Bend per size, shared by the runs of a size so that each starts from a settled flow;
// set up on the threads of the first run that needs it.
Bend& SharedBend(int scale, int threads)
{
    static std::map<int, std::unique_ptr<Bend>> bends;
    std::unique_ptr<Bend>& bend = bends[scale];
    if (!bend) {
        SetBenchmarkThreads(threads);
        bend = std::make_unique<Bend>(scale);
    }
    return *bend;
}

// Arguments: grid scale (1, 4 or 10), threads (0: the engine's default). Reports the threads
// the step's loops took.
void TimeStep(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(1));
    Bend& bend = SharedBend(static_cast<int>(state.range(0)), threads);
    SetBenchmarkThreads(threads);
    long allocations = 0;
    for (auto _ : state) {
        const long before = AllocationCount();
        bend.step(true);
        allocations += AllocationCount() - before;
        if (bend.s.ierr != 0) {
            state.SkipWithError(("the run aborted: " + bend.log.str()).c_str());
            break;
        }
    }
    const double cells = static_cast<double>(bend.s.mx - 1) * (bend.s.ny - 1);
    state.counters["cell_steps_per_s"] = benchmark::Counter(
        cells * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["step_threads"] = veks::engines::StepThreads(bend.s.size());
    if (allocations != 0)
        state.SkipWithError("the time step allocated memory");
}

// One result block of the 800 x 160 bend, written to /dev/null.
void ResultBlock(benchmark::State& state)
{
    Bend& bend = SharedBend(4, 8);
    veks::engines::LineFile file("/dev/null");
    std::ostringstream console;
    for (auto _ : state) {
        veks::solver::WriteResultSnapshot(file, bend.s, console);
        console.str("");
    }
    state.counters["nodes_per_s"] = benchmark::Counter(
        static_cast<double>(bend.s.mx) * bend.s.ny * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}

void SizesAndThreads(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"scale", "threads"});
    for (const int scale : {1, 4, 10})
        for (const int threads : {1, 8, 0})
            b->Args({scale, threads});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The names of the runs stay those of the earlier builds, whose outputs they are set beside.
BENCHMARK(TimeStep)->Name("TimeStep/current")->Apply(SizesAndThreads);
BENCHMARK(ResultBlock)->Name("ResultBlock/current")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
