// Hydrographs (HQ.dat) as the solver reads them, against a run of one hour in 1 s steps.
#include "FuzzInput.h"
#include "HydrographReader.h"
#include "InputError.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace veks;
    engines::ItemReader file = FuzzInput::ReaderOf("HQ.dat", data, size);
    solver::SolverState s;
    solver::SolverParams p;
    p.dt = 1.0;
    p.nt = 3600;
    solver::Hydrograph hq;
    std::ostringstream console;
    try {
        solver::ReadHydrograph(file, hq, s, p, console);
    } catch (const engines::InputError&) {
    }
    return 0;
}
