#pragma once

#include "EngineThreads.h"

#include <omp.h>

#include <cstddef>

namespace veks::engines::test {

// For the life of a test: grids of a few thousand cells run on as many threads as it asks,
// and afterwards the engine floor and the machine's thread count are back.
class SmallThreadFloor {
public:
    explicit SmallThreadFloor(std::size_t cells = 400) { SetCellsPerThread(cells); }
    ~SmallThreadFloor()
    {
        SetCellsPerThread(kCellsPerThread);
        omp_set_num_threads(omp_get_num_procs());
    }
    SmallThreadFloor(const SmallThreadFloor&) = delete;
    SmallThreadFloor& operator=(const SmallThreadFloor&) = delete;
};

}  // namespace veks::engines::test
