#pragma once

#include "EngineThreads.h"

#include <omp.h>

#include <cstddef>

// The routines of a time step share the one parallel region that the step opens: each divides
// its loops among the threads of the region with `omp for schedule(static)` and runs its serial
// parts in `omp single`, so that every value is still computed by one thread in a fixed order.

namespace veks::solver {

// Runs body on every thread of the enclosing region, or, called outside any region (the set-up
// of a run, a test of one routine), on a region of its own with the threads for a grid of the
// given number of array elements.
template <typename Body>
void OnStepThreads(std::size_t cells, Body&& body)
{
    if (omp_get_level() > 0) {
        body();
        return;
    }
#pragma omp parallel num_threads(engines::StepThreads(cells))
    body();
}

// Runs body once: on one thread of the enclosing region, which the others wait for, or at once
// outside any region.
template <typename Body>
void OnOneThread(Body&& body)
{
    if (omp_get_level() == 0) {
        body();
        return;
    }
#pragma omp single
    body();
}

}  // namespace veks::solver
