// Hydrographs (HQ.dat) as the solver reads them, against a run of one hour in 1 s steps.
#include "HydrographReader.h"
#include "InputError.h"
#include "ItemReader.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace veks;
    engines::ItemReader file = engines::ItemReader::FromText(
        "HQ.dat", std::string(reinterpret_cast<const char*>(data), size));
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
