// Grid files (calcdata.txt) as the solver reads them: size, nodes, cells and metrics.
#include "FuzzInput.h"
#include "GridReader.h"
#include "InputError.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace veks;
    engines::ItemReader file = FuzzInput::ReaderOf("calcdata.txt", data, size);
    solver::SolverState s;
    solver::SolverParams p;
    p.irough = 2;
    p.dt = 1.0;
    std::ostringstream console;
    try {
        const auto [mx, ny] = solver::ReadGridSize(file);
        s.allocate(mx, ny);
        solver::ReadGridFile(file, s, p, "", "Case.dat", console);
    } catch (const engines::InputError&) {
    }
    return 0;
}
