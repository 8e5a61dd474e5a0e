#include "EngineThreads.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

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

namespace {

// The load of the last minute, the first field; -1 when it is no usable number.
double MinuteLoad(const std::string& loadavg)
{
    char* end = nullptr;
    const double load = std::strtod(loadavg.c_str(), &end);
    return end == loadavg.c_str() || !std::isfinite(load) || load < 0.0 ? -1.0 : load;
}

// Tasks running now besides the reader, from the fourth field "running/all"; -1 when absent.
// It sees a load that has just come, which the minute's average takes a minute to show.
double RunningNow(const std::string& loadavg)
{
    std::istringstream fields(loadavg);
    std::string field;
    for (int k = 0; k < 4; ++k) {
        if (!(fields >> field))
            return -1.0;
    }
    char* end = nullptr;
    const long running = std::strtol(field.c_str(), &end, 10);
    if (end == field.c_str() || *end != '/' || running < 1)
        return -1.0;
    return static_cast<double>(running - 1);
}

}  // namespace

int IdleCores(int procs, const std::string& loadavg)
{
    procs = std::max(procs, 1);
    const double load = std::max(MinuteLoad(loadavg), RunningNow(loadavg));
    if (load <= 0.0)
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
