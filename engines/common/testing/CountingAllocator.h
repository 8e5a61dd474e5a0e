#pragma once

// Test and benchmark support: a program that links CountingAllocator.cpp counts every global
// operator new, so a benchmark can show that a time step allocates nothing.

long AllocationCount();
