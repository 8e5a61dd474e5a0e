/*
 * Gives the physics routines one calling form of state, parameters and io, with the hydrograph
 * added for the boundary conditions. Each function forwards to its namesake in physics and keeps
 * no state. AdvanceOneStep calls the physics routines directly instead, since it hands some of
 * them row routines to interleave the work.
 */
#include "PhysicsSteps.h"

#include "BedEvolution.h"
#include "BedLoad.h"
#include "BoundaryConditions.h"
#include "Continuity.h"
#include "Curvature.h"
#include "EddyViscosity.h"
#include "Momentum.h"
#include "SecondaryFlow.h"
#include "SuspendedLoad.h"

namespace veks::solver {

void ApplyBoundaryConditions(SolverState& s, const SolverParams& p, const Hydrograph& hq,
                             SolverIo& io)
{
    physics::ApplyBoundaryConditions(s, p, hq, io);
}

void SolveContinuity(SolverState& s, const SolverParams& p, SolverIo&)
{
    // io stays unnamed where the physics routine takes none.
    physics::SolveContinuity(s, p);
}

void ComputeStreamlineCurvature(SolverState& s, const SolverParams& p, SolverIo&)
{
    physics::ComputeStreamlineCurvature(s, p);
}

void ComputeSecondaryFlow(SolverState& s, const SolverParams& p, SolverIo&)
{
    physics::ComputeSecondaryFlow(s, p);
}

void ComputeEddyViscosity(SolverState& s, const SolverParams& p, SolverIo& io)
{
    physics::ComputeEddyViscosity(s, p, io);
}

void SolveMomentumXi(SolverState& s, const SolverParams& p, SolverIo&)
{
    physics::SolveMomentumXi(s, p);
}

void SolveMomentumEta(SolverState& s, const SolverParams& p, SolverIo&)
{
    physics::SolveMomentumEta(s, p);
}

void AdvanceTimeLevel(SolverState& s, const SolverParams& p, SolverIo& io)
{
    // No row routines are passed here, while AdvanceOneStep passes the node velocities and, with
    // an active bed, the bed load and face fluxes.
    physics::AdvanceTimeLevel(s, p, io);
}

void InitSuspendedLoad(SolverState& s, const SolverParams& p, SolverIo&)
{
    physics::InitSuspendedLoad(s, p);
}

void ComputeBedLoad(SolverState& s, const SolverParams& p, SolverIo&)
{
    physics::ComputeBedLoad(s, p);
}

void ComputeSuspendedLoad(SolverState& s, const SolverParams& p, SolverIo&)
{
    // Without the row routine AdvanceBedOfRow, the bed update is left to a separate call of
    // UpdateBedElevation.
    physics::ComputeSuspendedLoad(s, p);
}

void UpdateBedElevation(SolverState& s, const SolverParams& p, SolverIo&)
{
    physics::UpdateBedElevation(s, p);
}

}  // namespace veks::solver
