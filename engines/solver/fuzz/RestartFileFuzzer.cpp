// Full-state files of an earlier run, read for a continued run on an 11 x 5 grid.
#include "InitialState.h"
#include "InputError.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path =
        (std::filesystem::temp_directory_path()
         / ("veks_fuzz_state_" + std::to_string(::getpid()) + ".full.out"))
            .string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    using namespace veks::solver;
    SolverState s;
    SolverParams p;
    s.allocate(11, 5);
    std::ostringstream console;
    InitArrays(s, p, console);
    p.icont = 1;
    Hydrograph hq;
    try {
        SetInitialState(s, p, hq, path, console);
    } catch (const veks::engines::InputError&) {
    }
    return 0;
}
