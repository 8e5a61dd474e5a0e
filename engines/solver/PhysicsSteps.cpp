#include "PhysicsSteps.h"

namespace veks::solver {

void ApplyBoundaryConditions(SolverState&, const SolverParams&, const Hydrograph&, SolverIo&)
{
}

void SolveContinuity(SolverState&, const SolverParams&, SolverIo&) {}

void ComputeStreamlineCurvature(SolverState&, const SolverParams&, SolverIo&) {}

void ComputeSecondaryFlow(SolverState&, const SolverParams&, SolverIo&) {}

void ComputeEddyViscosity(SolverState&, const SolverParams&, SolverIo&) {}

void SolveMomentumXi(SolverState&, const SolverParams&, SolverIo&) {}

void SolveMomentumEta(SolverState&, const SolverParams&, SolverIo&) {}

void AdvanceTimeLevel(SolverState&, const SolverParams&, SolverIo&) {}

void InitSuspendedLoad(SolverState&, const SolverParams&, SolverIo&) {}

void ComputeBedLoad(SolverState&, const SolverParams&, SolverIo&) {}

void ComputeSuspendedLoad(SolverState&, const SolverParams&, SolverIo&) {}

void UpdateBedElevation(SolverState&, const SolverParams&, SolverIo&) {}

}  // namespace veks::solver
