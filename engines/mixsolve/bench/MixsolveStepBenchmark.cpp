// One pass of mixsolve, the flow step and the near-bed velocities, on a straight channel of
// 200 x 40 nodes. Reports cell-steps per second and checks that the pass allocates nothing.

#include "CountingAllocator.h"
#include "MixCase.h"
#include "MixCurve.h"
#include "MixFlow.h"
#include "MixState.h"

#include <benchmark/benchmark.h>

namespace {

void FlowPass(benchmark::State& state)
{
    ChannelSpec spec;
    spec.ni = 200;
    spec.nj = 40;
    spec.dx = 10.0;
    spec.dy = 2.0;
    spec.q = 60.0;
    MixCase c(spec);
    c.setLine(7, "0.2");
    std::unique_ptr<veks::mixsolve::MixRun> run = c.start();
    veks::mixsolve::MixRun& r = *run;
    for (int k = 0; k < 200; ++k) {  // past the start-up of the flow
        veks::mixsolve::FLOW_CALCULATION(r);
        veks::mixsolve::CURVE(r);
    }
    long allocations = 0;
    for (auto _ : state) {
        const long before = AllocationCount();
        veks::mixsolve::FLOW_CALCULATION(r);
        veks::mixsolve::CURVE(r);
        allocations += AllocationCount() - before;
    }
    const double cells = static_cast<double>(r.NX) * r.NY;
    state.counters["cell_steps_per_s"] =
        benchmark::Counter(cells * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["allocations"] = static_cast<double>(allocations);
    if (allocations != 0)
        state.SkipWithError("the pass allocated memory");
}

BENCHMARK(FlowPass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
