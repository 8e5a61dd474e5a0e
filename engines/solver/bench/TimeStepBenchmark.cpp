// Full VekSolver time step, flow and bed together, on a curved channel of 200 x 40 nodes.
// Reports cell-steps per second and checks that the step allocates nothing.

#include "PhysicsTestGrid.h"
#include "SuspendedLoad.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

using veks::solver::test::Channel;

// A bend of 1 km radius turning 115 degrees, 78 m wide, 2 km long; 0.3 mm sand, secondary
// flow and suspended load on. Lateral Courant number about 0.15. The grid is right-handed as
// the generator makes it (j from the outer bank towards the centre of the bend), so that its
// Jacobian is positive and the inflow enters.
struct Bend : Channel {
    Bend() : Channel(200, 40, 10.0, 2.0, 0.001, 0.03)
    {
        reshape(
            [](int i, int j, double& x, double& y) {
                const double a = (i - 1) * 10.0 / 1000.0;
                const double r = 1000.0 + 39.0 - (j - 1) * 2.0;
                x = r * std::sin(a);
                y = 1000.0 - r * std::cos(a);
            },
            [](double x, double y) {
                const double a = std::atan2(x, 1000.0 - y);
                return 10.0 - 0.001 * 1000.0 * a;
            });
        p.dt = 0.1;
        p.inv_rmin = 1.0 / 50.0;
        p.isecflow = 1;
        p.ibed = 1;
        p.iform = 2;
        p.isus = 1;
        p.d = 0.0003;
        p.n_bed0 = 0;
        const double depth = std::pow(0.03 * 1.0 / std::sqrt(0.001), 0.6);
        constantHydrograph(s.zb[s.cell(199, 20)] + depth, 40.0, 1 << 30);
        uniform(depth, 1.0);
        veks::solver::physics::InitSuspendedLoad(s, p);
    }
};

void FullTimeStep(benchmark::State& state)
{
    Bend bend;
    bend.run(200, true);  // past the start-up of the flow
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load(std::memory_order_relaxed);
        bend.step(true);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        if (bend.s.ierr != 0) {
            state.SkipWithError(("the run aborted: " + bend.log.str()).c_str());
            break;
        }
    }
    const double cells = static_cast<double>(bend.s.mx - 1) * (bend.s.ny - 1);
    state.counters["cell_steps_per_s"] =
        benchmark::Counter(cells * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["allocations"] = static_cast<double>(allocations);
    if (allocations != 0)
        state.SkipWithError("the time step allocated memory");
}

BENCHMARK(FullTimeStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
