#pragma once

#include "RunFiles.h"
#include "SolverState.h"

#include <iosfwd>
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

// Reads the grid and the hydrograph into s, allocated for the grid, and sets up the state of
// step 0 for the parameters already read into p (a continued run from previousFull); throws
// InputError naming the file.
void SetUpRunState(SolverState& s, SolverParams& p, Hydrograph& hq, RunInputs& in,
                   const std::string& workDir, const std::string& previousFull,
                   std::ostream& console);

// One step of the time loop in its fixed order: boundaries, continuity, curvature, secondary
// flow (when switched on), eddy viscosity, momentum, time-level advance, node velocities, and,
// with bedActive, bed load, suspended load and bed update. The caller sets s.it and s.time.
// A step that finds the computation unusable writes its message and sets s.ierr; the step
// finishes its remaining calls and the caller ends the loop.
void AdvanceOneStep(SolverState& s, const SolverParams& p, const Hydrograph& hq, SolverIo& io,
                    bool bedActive);

// Empties the existing result, full-state, check-point and summary files of a run that stopped
// on its input, so that results of an earlier run never pass for this run's. icont selects
// the normal or the "_c" names; the earlier run of a continued one is never touched.
void EmptyRunOutputs(RunFiles files, const std::string& workDir, int icont);

}  // namespace veks::solver
