// Full bedsolve time step, flow and sediment together, on a curved channel of 200 x 40 and of
// 800 x 160 nodes, on 1 and on 8 threads and on the engine's default count (threads:0). Reports
// cell-steps per second, the threads the step took and the allocations per step.

#include "BedCase.h"
#include "BenchmarkThreads.h"
#include "BedLoadRun.h"
#include "CountingAllocator.h"
#include "EngineSettings.h"
#include "EngineThreads.h"

#include <benchmark/benchmark.h>
#include <omp.h>

#include <cmath>
#include <sstream>
#include <string>

namespace {

using veks::bedsolve::BedLoadRunData;

// A bend of 1 km radius, 78 m wide and 2 km long; 0.3 mm sand with pick-up, bed on from the
// start. The nodes across run from the outer bank inwards, so the grid is right-handed. scale
// 1 gives 200 x 40 nodes, scale 4 gives 800 x 160 nodes on the same bend.
ChannelSpec Bend(int scale)
{
    ChannelSpec spec;
    spec.ni = 200 * scale;
    spec.nj = 40 * scale;
    spec.dx = 10.0 / scale;
    spec.dy = 2.0 / scale;
    spec.place = [=](int i, int j, double& x, double& y) {
        const double ds = 10.0 / scale, dn = 2.0 / scale;
        const double a = (i - 1) * ds / 1000.0;
        const double r = 1000.0 + (40 * scale - 1) * dn - (j - 1) * dn;
        x = r * std::sin(a);
        y = 1000.0 - r * std::cos(a);
    };
    return spec;
}

// Arguments: grid scale (1 or 4), threads (0: the engine's default). The time step is cut with
// the spacing.
void BM_BedLoadStep(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    veks::engines::test::SetBenchmarkThreads(static_cast<int>(state.range(1)));
    BedCase c(Bend(scale));
    c.setHydrograph({{c.normalLevel(80.0), 80.0}}, 3600);
    c.setLine(3, "1");
    c.setLine(4, std::to_string(0.1 / scale));
    c.setLine(20, "0.0003");
    BedLoadRunData run;
    std::ostringstream log, console;
    veks::bedsolve::PrepareBedLoadRun(run, veks::engines::ReadEngineSettings(c.path("bedsolve.set")),
                                      c.dir().string(), log, console);
    // Allocations of ten steps, counted outside the benchmark's own loop.
    const long before = AllocationCount();
    for (run.s.KSTEP = 1; run.s.KSTEP <= 10; ++run.s.KSTEP)
        veks::bedsolve::AdvanceBedLoadStep(run.s, run.p, run.hq, true, console);
    const double allocationsPerStep = static_cast<double>(AllocationCount() - before) / 10.0;
    for (auto _ : state) {
        ++run.s.KSTEP;
        veks::bedsolve::AdvanceBedLoadStep(run.s, run.p, run.hq, true, console);
        benchmark::ClobberMemory();
    }
    const double cells = static_cast<double>(run.s.NI - 1) * (run.s.NJ - 1);
    state.counters["cell_steps_per_s"] =
        benchmark::Counter(cells * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocations_per_step"] = allocationsPerStep;
    state.counters["step_threads"] = veks::engines::StepThreads(run.s.h.values().size());
}

BENCHMARK(BM_BedLoadStep)
    ->ArgNames({"scale", "threads"})
    ->ArgsProduct({{1, 4}, {1, 8, 0}})
    ->Unit(benchmark::kMillisecond)
    // Wall-clock time: the calling thread sleeps while the team works when threads wait passively.
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
