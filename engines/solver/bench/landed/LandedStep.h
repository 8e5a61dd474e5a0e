#pragma once

#include "SolverState.h"

#include <iosfwd>

// The time step and the result-block writer of VekSolver as they stood before the speed work
// and the stable surface-slope coupling, kept unchanged beside the engine: the benchmark
// measures the engine against it, and the physics tests show what the old coupling does.

namespace veks::engines {
class LineFile;
}

namespace veks::solver::landed {

// One step in the order of the run driver.
void AdvanceOneStep(SolverState& s, const SolverParams& p, const Hydrograph& hq, SolverIo& io,
                    bool bedActive);
void WriteResultSnapshot(engines::LineFile& file, const SolverState& s, std::ostream& console);

void ApplyBoundaryConditions(SolverState& s, const SolverParams& p, const Hydrograph& hq,
                             SolverIo& io);
void DistributeInflow(SolverState& s, double q_in);
double DownstreamUniformDepth(double depth, double Q, double n, double slope, double B);
void SolveContinuity(SolverState& s, const SolverParams& p);
void AdvanceTimeLevel(SolverState& s, const SolverParams& p, SolverIo& io);
void ComputeStreamlineCurvature(SolverState& s, const SolverParams& p);
void ComputeSecondaryFlow(SolverState& s, const SolverParams& p);
void ComputeEddyViscosity(SolverState& s, const SolverParams& p, SolverIo& io);
void SolveMomentumXi(SolverState& s, const SolverParams& p);
void SolveMomentumEta(SolverState& s, const SolverParams& p);
void ComputeContravariantVelocity(SolverState& s);
double CriticalShields(double d, double s);
void ComputeBedLoad(SolverState& s, const SolverParams& p);
double SettlingVelocity(double d, double s);
double Pickup(double ustar, double w0, double s);
void InitSuspendedLoad(SolverState& s, const SolverParams& p);
void ComputeSuspendedLoad(SolverState& s, const SolverParams& p);
void UpdateBedElevation(SolverState& s, const SolverParams& p);

}  // namespace veks::solver::landed
