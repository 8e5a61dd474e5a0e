#pragma once

#include "RunFiles.h"
#include "SolverState.h"

#include <string>

// The run driver of VekSolver: reads the inputs, sets up the state once, writes the head and
// the step-0 output, and runs the time loop in its fixed order.

namespace veks::engines {
class ItemReader;
}

namespace veks::solver {

struct RunInputs {
    engines::ItemReader& param;  // Case.dat
    engines::ItemReader& grid;   // calcdata.txt
    engines::ItemReader& hydro;  // HQ.dat
};

// Runs one case. Relative file names are taken from workDir. On a continued run the result
// names in files become the "_c" names. Returns the abort flag (0 after a complete run, 1
// after a numerical abort); throws InputError or OutputError naming the file.
int RunSimulation(RunFiles& files, RunInputs& inputs, const std::string& workDir,
                  SolverIo& io);

}  // namespace veks::solver
