/*
 * Sets up a run, advances it by one time step and checks whether the result can still be used.
 * Preparation fills parameters, hydrograph and state from the input files, then starts either from
 * a continuation file or from an initial state. Each step computes the flow first and then, if
 * asked, sediment on the updated flow, all within one thread team. The step number is read from
 * the state, not counted up here.
 */
#include "BedLoadRun.h"

#include "BedLoadBed.h"
#include "BedLoadInput.h"
#include "BedLoadStart.h"
#include "BedLoadConstants.h"
#include "BedLoadFlow.h"
#include "BedLoadMomentum.h"
#include "BedLoadSuspended.h"
#include "BedLoadTurbulence.h"
#include "EngineSettings.h"
#include "EngineThreads.h"
#include "FreeFormat.h"
#include "GridFile.h"
#include "InputError.h"
#include "ItemReader.h"
#include "PositionalCaseFile.h"

#include <cmath>
#include <ostream>

namespace veks::bedsolve {

using engines::InputError;
using engines::ItemReader;
using engines::ResolvePath;

void PrepareBedLoadRun(BedLoadRunData& run, const engines::EngineSettings& files,
                       const std::string& workDir, std::ostream& log, std::ostream& console)
{
    const std::string gridPath = ResolvePath(workDir, files.gridFile);
    ItemReader grid = ItemReader::FromFile(gridPath);
    // The size comes first because the arrays are allocated from it; the same reader later goes on
    // to the grid itself.
    const auto [ni, nj] = engines::ReadGridSize(grid);
    // Momentum is solved on i-faces 3 to NI-1, so 4 rows leave exactly one such face and 3 would
    // leave none.
    if (ni < 4)
        grid.fail("a grid needs at least 4 node rows along the river");
    const auto param = engines::PositionalCaseFile::FromFile(ResolvePath(workDir, files.paramFile));
    ItemReader hydro = ItemReader::FromFile(ResolvePath(workDir, files.hydroFile));

    ReadBedLoadParameters(param, run.p, log);
    // This only prints a message; the parameter keeps its value and preparation goes on.
    if (run.p.bedLoadFormula != 0 && run.p.bedLoadFormula != 1) {
        console << " selection parameter of bedload eq. is invalid !" << '\n'
                << " we use MPM model" << '\n';
    }
    // Must precede the readers below, which fill the state.
    run.s.allocate(ni, nj);
    ReadBedLoadHydrograph(hydro, run.p, run.hq, run.s, console);
    ReadBedLoadGrid(grid, run.p, run.s);
    if (const auto bad = ComputeBedLoadMetrics(run.s)) {
        throw InputError(gridPath + ": the grid turns the other way or folds at node "
                         + std::to_string(bad->first) + " " + std::to_string(bad->second)
                         + " (its Jacobian is not positive); the nodes across the river must "
                           "run from the right bank to the left");
    }
    if (run.p.continueRun == 1) {
        ReadContinuationState(ResolvePath(workDir, "OUTCON.DAT"), run.s);
        PrepareContinuedState(run.s, run.p);
    } else {
        SetBedLoadInitialState(run.s, run.p, run.hq);
    }
    // Both kinds of start need node velocities before the first step, which computes the shear
    // ahead of its own velocity update.
    ComputeNodeVelocities(run.s);
    if (run.p.bedSwitch == 1)
        BuildPickupTable(run.s, run.p);
}

void AdvanceBedLoadStep(BedLoadState& s, const BedLoadParams& p, const BedLoadHydrograph& hq,
                        bool sediment, std::ostream& console)
{
    // Taken before the team starts and kept for the whole step, as the flag is set only at the
    // end. Flow-only steps leave the flag alone, so the first step with sediment still sees true,
    // however late it comes.
    const bool first = !s.sedimentStarted;
    const int threads = engines::StepThreads(s.h.values().size());
    s.scratch.reserveThreads(threads);
    // The boundaries are a few rows and columns, set before the team starts.
    ApplyHydrographBoundaries(s, p, hq);
    // One team for the rest of the step: the routines share their loops out among it, and
    // what only one thread may do they do alone.
#pragma omp parallel num_threads(threads)
    {
        // The shear reads the old state only, as continuity does.
        ComputeCurvatureAndBedShear(s, p, SolveContinuityAndLevelsRow);
        // Momentum needs the new depth from the continuity sweep above and the old level of the
        // other terms, so it must stay between that sweep and the change of time level.
        SolveBedLoadMomentum(s, p);
        AdvanceFlowTimeLevel(s, p);
        ComputeNodeVelocities(s);
        if (sediment) {
            // The bed load at the nodes reads nothing of the suspended load: its threads take
            // it on while they wait in the suspended load's wavefront.
            StartBedLoadNodes(s, p);
            ComputeSuspendedTransport(s, p, first, TakeBedLoadNodes);
            // The face values need the node loads complete, and the bed update comes last because
            // it closes the sediment balance from them.
            ComputeBedLoadFaces(s);
            UpdateBedLoadBed(s, p, first, console);
        }
    }
    // Computed from the step count rather than summed, so rounding does not build up: step 1000
    // with dt = 0.01 and T0 = 3600 gives 3610 s.
    s.time = static_cast<double>(s.KSTEP) * p.dt + s.T0;
    if (sediment)
        s.sedimentStarted = true;
}

std::optional<std::string> FindUnusableState(const BedLoadState& s)
{
    for (int j = 1; j <= s.NJ; ++j) {
        for (int i = 1; i <= s.NI; ++i) {
            const double h = s.h(i, j);
            const bool finite = std::isfinite(h) && std::isfinite(s.Qxi(i, j))
                                && std::isfinite(s.Qet(i, j)) && std::isfinite(s.zc(i, j))
                                && std::isfinite(s.cs(i, j));
            // The finite flag is kept apart from the depth limit so that an infinite depth is
            // reported as not finite rather than as too deep.
            if (finite && h <= kAbortDepth)
                continue;
            // Only the first bad cell is reported, with i running fastest. The depth is printed
            // even if another field failed: a NaN in zc may appear beside a depth of 2.5.
            return engines::FreeLine(" the computation is unusable at step")
                .integer(s.KSTEP)
                .text("time")
                .real(s.time)
                .text("s, cell")
                .integer(i)
                .integer(j)
                .text(finite ? ": depth over 1000 m," : ": a value is not finite, depth")
                .real(h)
                .str();
        }
    }
    return std::nullopt;
}

}  // namespace veks::bedsolve
