#pragma once

#include "EngineThreads.h"
#include "SolverState.h"
#include "TeamRegion.h"

#include <omp.h>

#include <algorithm>
#include <cstddef>
#include <utility>

// The routines of a time step share the one parallel region that the step opens: each divides
// its loops among the threads of the region with `omp for schedule(static)` and runs its serial
// parts in `omp single`, so that every value is still computed by one thread in a fixed order.

namespace veks::solver {

// A routine of row j that another routine runs in its row loop, so that the rows both read come
// from memory once.
using RowAlongside = void (*)(SolverState& s, const SolverParams& p, int j);

// The threads of a step on the state s: those the grid's size asks for, with their scratch
// rows. Called outside any parallel region.
inline int ReserveStepThreads(SolverState& s)
{
    const int threads = engines::StepThreads(s.size());
    s.reserveThreadRows(threads);
    return threads;
}

// Runs body on every thread of the enclosing region, or, called outside any region (the set-up
// of a run, a test of one routine), on a region of its own with the threads of a step on s.
template <typename Body>
void OnStepThreads(SolverState& s, Body&& body)
{
    if (omp_get_level() > 0) {
        body();
        return;
    }
    engines::OnTeam(ReserveStepThreads(s), std::forward<Body>(body));
}

using engines::OnOneThread;

// Scratch row slot (0..kThreadRows - 1) of the calling thread, of at least mx + 2 elements, so
// that the scratch of the row in hand stays in the core's cache from one row to the next.
inline double* ThreadRow(SolverState& s, int slot)
{
    const auto row = static_cast<std::size_t>(omp_get_thread_num()) * SolverState::kThreadRows
                     + static_cast<std::size_t>(slot);
    return s.threadRows.data() + row * s.rowStride;
}

// The rows first..last that schedule(static) would give the calling thread of the region, as
// [j0, j1).
inline std::pair<int, int> RowsOfThread(int first, int last)
{
    const int rows = std::max(0, last - first + 1);
    const int threads = omp_get_num_threads(), t = omp_get_thread_num();
    const int share = rows / threads, extra = rows % threads;
    const int j0 = first + t * share + std::min(t, extra);
    return {j0, j0 + share + (t < extra ? 1 : 0)};
}

// Runs ahead on the end rows of the share j0..j1 - 1, which the neighbouring threads read, and
// waits for all threads.
template <typename Ahead>
void AheadOnEndRows(int j0, int j1, Ahead& ahead)
{
    if (j0 < j1)
        ahead(j0);
    if (j1 - 1 > j0)
        ahead(j1 - 1);
#pragma omp barrier
}

// Runs ahead(j) and then behind(j) for every row j = first..last, where behind(j) reads what
// ahead wrote on the rows j - 1..j + 1 and ahead reads nothing that behind writes: each thread
// runs ahead on the two end rows of its share, which its neighbours read, and after a wait of
// all threads runs ahead one row before behind through its share, so that behind finds the
// rows of ahead still in the cache. The threads wait for each other at the end. To be called
// by every thread of the region.
template <typename Ahead, typename Behind>
void RowsOneBehind(int first, int last, Ahead&& ahead, Behind&& behind)
{
    const auto [j0, j1] = RowsOfThread(first, last);
    AheadOnEndRows(j0, j1, ahead);
    for (int j = j0; j < j1; ++j) {
        if (j + 1 < j1 - 1)
            ahead(j + 1);
        behind(j);
    }
#pragma omp barrier
}

// RowsOneBehind with a third routine trailing(j) one row behind behind: trailing(j) reads what
// behind wrote on the rows j and j + 1, and neither ahead nor behind reads what a later routine
// writes. Each thread runs trailing on the row before the one behind has just done, and on the
// last row of its share after a wait of all threads, when its neighbour's first row is done.
// The threads wait for each other at the end. To be called by every thread of the region.
template <typename Ahead, typename Behind, typename Trailing>
void RowsTwoBehind(int first, int last, Ahead&& ahead, Behind&& behind, Trailing&& trailing)
{
    const auto [j0, j1] = RowsOfThread(first, last);
    AheadOnEndRows(j0, j1, ahead);
    for (int j = j0; j < j1; ++j) {
        if (j + 1 < j1 - 1)
            ahead(j + 1);
        behind(j);
        if (j > j0)
            trailing(j - 1);
    }
#pragma omp barrier
    if (j0 < j1)
        trailing(j1 - 1);
#pragma omp barrier
}

}  // namespace veks::solver
