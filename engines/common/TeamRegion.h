#pragma once

#include "EngineThreads.h"

#include <omp.h>

#include <cstddef>

// Routines of a time step that share the one parallel region the step opens: each divides its
// loops among the region's threads with `omp for schedule(static)` and runs its serial parts
// through OnOneThread, so that every value is still computed by one thread in a fixed order.

namespace veks::engines {

// Runs body on every thread of the enclosing region, or, called outside any region (a routine
// run alone, a test of one routine), on a region of its own with the given number of threads.
template <typename Body>
void OnTeam(int threads, Body&& body)
{
    if (omp_get_level() > 0) {
        body();
        return;
    }
#pragma omp parallel num_threads(threads)
    body();
}

// Runs body once: on one thread of the enclosing region, which the others wait for at its end,
// or at once outside any region.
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

// Runs body on the first thread of the enclosing region alone, without waiting for the others,
// or at once outside any region. The serial parts run this way follow one another on one
// thread in their order; what the others read of them waits for a barrier that follows.
template <typename Body>
void OnFirstThread(Body&& body)
{
    if (omp_get_thread_num() == 0)
        body();
}

}  // namespace veks::engines
