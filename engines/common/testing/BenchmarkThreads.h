#pragma once

#include "EngineThreads.h"

#include <omp.h>

#include <cstdlib>

namespace veks::engines::test {

// Sets the threads of a benchmark run and returns their count: the count given, or for 0 the
// count an engine starts with (OMP_NUM_THREADS where it names one, else the machine's idle
// cores at this moment), so that a benchmark argument of 0 measures the engine's default.
inline int SetBenchmarkThreads(int threads)
{
    if (threads <= 0) {
        const char* named = std::getenv("OMP_NUM_THREADS");
        threads = named != nullptr && std::atoi(named) > 0 ? std::atoi(named)
                                                           : IdleCores(omp_get_num_procs());
    }
    omp_set_num_threads(threads);
    return threads;
}

}  // namespace veks::engines::test
