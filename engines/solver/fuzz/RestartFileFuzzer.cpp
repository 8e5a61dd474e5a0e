// Full-state files of an earlier run, read for a continued run on an 11 x 5 grid.
#include "FuzzInput.h"
#include "InitialState.h"
#include "InputError.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzInput::WriteFile("Case.full.out", data, size);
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
