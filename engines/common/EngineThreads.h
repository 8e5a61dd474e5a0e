#pragma once

#include <cstddef>
#include <string>

// How an engine's OpenMP threads share a machine that other programs use too: they wait for
// work without spinning, and by default no more of them run than there are idle cores.

namespace veks::engines {

// Sets OMP_WAIT_POLICY to PASSIVE where the environment names no policy, and then runs the
// program again in its own process, since the OpenMP run time reads its environment once,
// when it is loaded. Returns where nothing was to be set, or when the program could not be
// run again (its threads then wait as the run time chooses).
void RestartWithPassiveThreads(char** argv);

// Cores that the load of /proc/loadavg leaves idle out of procs, at least 1: the busier of the
// last minute's average (its first field) and the tasks running now besides the reader (the
// fourth, "running/all"). A text without a usable load leaves every core idle.
int IdleCores(int procs, const std::string& loadavg);

// The same from the machine's own /proc/loadavg.
int IdleCores(int procs);

// Where OMP_NUM_THREADS names no count, lets OpenMP offer the idle cores of the machine.
void ChooseEngineThreads();

// Threads for the loops of a grid of the given number of array elements: at most those that
// OpenMP offers (ChooseEngineThreads), and at least CellsPerThread() cells each, since for
// fewer the start of a thread and its share of the waits cost more than it saves. No result
// depends on it.
inline constexpr std::size_t kCellsPerThread = 4000;
int StepThreads(std::size_t cells);

// The floor of cells a thread, kCellsPerThread unless a test has set it lower to run small
// grids on several threads.
std::size_t CellsPerThread();
void SetCellsPerThread(std::size_t cells);

}  // namespace veks::engines
