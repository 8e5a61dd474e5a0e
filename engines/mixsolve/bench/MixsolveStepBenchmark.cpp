// One step of mixsolve on its one team of threads, the flow pass and the near-bed velocities,
// and one step with the sediment pass of three grain classes with suspended load, on a
// straight channel of 200 x 40 nodes and of 800 x 160 (four times as long and as wide, with
// four times the discharge). Reports cell-steps per second and the threads the step took, and
// checks that a pass allocates nothing. OMP_NUM_THREADS=1 gives the one-thread figures.

#include "CountingAllocator.h"
#include "EngineThreads.h"
#include "MixCase.h"
#include "MixState.h"
#include "MixStep.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Runs the pass past the start-up of the flow, then measures it.
template <typename Pass>
void Measure(benchmark::State& state, const veks::mixsolve::MixRun& r, Pass pass)
{
    for (int k = 0; k < 200; ++k)
        pass();
    long allocations = 0;
    for (auto _ : state) {
        const long before = AllocationCount();
        pass();
        allocations += AllocationCount() - before;
    }
    const double cells = static_cast<double>(r.NX) * r.NY;
    state.counters["cell_steps_per_s"] =
        benchmark::Counter(cells * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["step_threads"] = veks::mixsolve::MixThreads(r);
    if (allocations != 0)
        state.SkipWithError("the pass allocated memory");
}

ChannelSpec Channel(const benchmark::State& state)
{
    ChannelSpec spec;
    spec.ni = static_cast<int>(state.range(0));
    spec.nj = static_cast<int>(state.range(1));
    spec.dx = 10.0;
    spec.dy = 2.0;
    spec.q = 60.0 * (spec.nj - 1) / 39.0;
    return spec;
}

void FlowPass(benchmark::State& state)
{
    MixCase c(Channel(state));
    c.setLine(7, "0.2");
    std::unique_ptr<veks::mixsolve::MixRun> run = c.start();
    veks::mixsolve::MixRun& r = *run;
    Measure(state, r, [&r] { veks::mixsolve::MixStep(r); });
}

BENCHMARK(FlowPass)
    ->Args({200, 40})
    ->Args({800, 160})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

void SedimentPass(benchmark::State& state)
{
    const ChannelSpec spec = Channel(state);
    MixCase c(spec);
    c.setLine(2, "2");
    c.setLine(5, "0.0");
    c.setLine(7, "0.2");
    c.setLine(16, "2");
    c.setLine(17, "2");
    c.write("grains.txt", ThreeClassGrainFile((spec.ni - 1) * spec.dx, spec.nj * spec.dy));
    c.setAttached({"grains.txt"});
    std::unique_ptr<veks::mixsolve::MixRun> run = c.start();
    veks::mixsolve::MixRun& r = *run;
    Measure(state, r, [&r] { veks::mixsolve::MixStep(r); });
}

BENCHMARK(SedimentPass)
    ->Args({200, 40})
    ->Args({800, 160})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// The threads wait and are counted as the engine's: passively, and the idle cores unless
// OMP_NUM_THREADS names a count.
int main(int argc, char** argv)
{
    veks::engines::RestartWithPassiveThreads(argv);
    veks::engines::ChooseEngineThreads();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
