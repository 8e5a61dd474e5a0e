#pragma once

// The benchmarks' check that a step allocates nothing: CountingAllocator.cpp replaces the
// global operator new and delete with ones that count the allocations. Compile it into the
// benchmark program itself (not through a library), so that its replacement is the one linked.

long AllocationCount();
