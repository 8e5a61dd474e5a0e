#pragma once

#include "SolverState.h"

// The physics steps of the VekSolver time loop, called by the run driver in its fixed order:
// boundary conditions, continuity, curvature, secondary flow (when switched on), eddy
// viscosity, the two momentum equations, time-level advance, then (bed variation on and from
// the bed-start step) bed load, suspended load and bed update. InitSuspendedLoad runs once
// before the loop when the bed variation is on.
//
// Every step reads and writes the state, reads the parameters, and writes its console lines
// and abort messages through io. A step that finds the computation unusable writes its message
// and sets s.ierr = 1; the driver finishes the step and ends the loop.

namespace veks::solver {

// Advances the hydrograph position (s.hq_row, s.hq_step), sets s.q_in and the boundary faces
// and depths at the upstream and downstream ends.
void ApplyBoundaryConditions(SolverState& s, const SolverParams& p, const Hydrograph& hq,
                             SolverIo& io);

// New cell depths h_new from the divergence of the current face discharges.
void SolveContinuity(SolverState& s, const SolverParams& p, SolverIo& io);

// Streamline curvature curv at the nodes.
void ComputeStreamlineCurvature(SolverState& s, const SolverParams& p, SolverIo& io);

// Secondary-flow terms sfxi, sfeta; called only when p.isecflow == 1.
void ComputeSecondaryFlow(SolverState& s, const SolverParams& p, SolverIo& io);

// Reynolds stresses txx, txy, tyy; may abort.
void ComputeEddyViscosity(SolverState& s, const SolverParams& p, SolverIo& io);

// New face discharges qxi_new (xi direction) and qeta_new (eta direction).
void SolveMomentumXi(SolverState& s, const SolverParams& p, SolverIo& io);
void SolveMomentumEta(SolverState& s, const SolverParams& p, SolverIo& io);

// Makes the new level current and recomputes U, V; may abort.
void AdvanceTimeLevel(SolverState& s, const SolverParams& p, SolverIo& io);

// Settling velocity s.w0 and the initial suspended state; once before the loop when
// p.ibed != 0.
void InitSuspendedLoad(SolverState& s, const SolverParams& p, SolverIo& io);

// Node bed-load flux qbx, qby.
void ComputeBedLoad(SolverState& s, const SolverParams& p, SolverIo& io);

// Suspended concentration and the exchange terms cbe, cb; tests p.isus itself.
void ComputeSuspendedLoad(SolverState& s, const SolverParams& p, SolverIo& io);

// Face bed-load fluxes and the new bed elevation.
void UpdateBedElevation(SolverState& s, const SolverParams& p, SolverIo& io);

}  // namespace veks::solver
