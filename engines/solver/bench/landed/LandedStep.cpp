/*
 * Calls the stages of one time step in a fixed order on one shared state; secondary flow is
 * computed only for isecflow 1, and the three bed stages come last, only with bedActive.
 */
#include "LandedStep.h"

namespace veks::solver::landed {

void AdvanceOneStep(SolverState& s, const SolverParams& p, const Hydrograph& hq, SolverIo& io,
                    bool bedActive)
{
    ApplyBoundaryConditions(s, p, hq, io);
    SolveContinuity(s, p);
    ComputeStreamlineCurvature(s, p);
    if (p.isecflow == 1)
        ComputeSecondaryFlow(s, p);
    ComputeEddyViscosity(s, p, io);
    SolveMomentumXi(s, p);
    SolveMomentumEta(s, p);
    AdvanceTimeLevel(s, p, io);
    ComputeContravariantVelocity(s);
    if (bedActive) {
        ComputeBedLoad(s, p);
        ComputeSuspendedLoad(s, p);
        UpdateBedElevation(s, p);
    }
}

}  // namespace veks::solver::landed
