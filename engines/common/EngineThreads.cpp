#include "EngineThreads.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include <omp.h>
#include <unistd.h>

namespace veks::engines {

void RestartWithPassiveThreads(char** argv)
{
    if (std::getenv("OMP_WAIT_POLICY") != nullptr)
        return;
    if (setenv("OMP_WAIT_POLICY", "PASSIVE", 1) != 0)
        return;
    execv("/proc/self/exe", argv);
}

int IdleCores(int procs, const std::string& loadavg)
{
    procs = std::max(procs, 1);
    char* end = nullptr;
    const double load = std::strtod(loadavg.c_str(), &end);
    if (end == loadavg.c_str() || !std::isfinite(load) || load <= 0.0)
        return procs;
    const double busy = std::min(std::round(load), static_cast<double>(procs));
    return std::max(1, procs - static_cast<int>(busy));
}

int IdleCores(int procs)
{
    // The file is one short line: its first 64 bytes hold the load.
    std::ifstream file("/proc/loadavg");
    char text[65] = {};
    file.read(text, 64);
    return IdleCores(procs, std::string(text, static_cast<std::size_t>(file.gcount())));
}

void ChooseEngineThreads()
{
    if (std::getenv("OMP_NUM_THREADS") == nullptr)
        omp_set_num_threads(IdleCores(omp_get_num_procs()));
}

namespace {
std::size_t cellsPerThread = kCellsPerThread;
}

std::size_t CellsPerThread()
{
    return cellsPerThread;
}

void SetCellsPerThread(std::size_t cells)
{
    cellsPerThread = std::max<std::size_t>(1, cells);
}

int StepThreads(std::size_t cells)
{
    const auto wanted = static_cast<int>(std::max<std::size_t>(1, cells / cellsPerThread));
    return std::min(wanted, omp_get_max_threads());
}

}  // namespace veks::engines
