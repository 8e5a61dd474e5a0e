#pragma once

#include "SolverState.h"
#include "StepRegion.h"

// Depth update from the continuity equation and the advance of the time level. Owned by the
// physics steps; the depth test of the advance is one of the two numerical aborts.

namespace veks::solver::physics {

// h_new of the cells i = 2..mx-2 from the divergence of qxi, qeta (Adams-Bashforth); the
// boundary step has already set the first and last cell columns.
void SolveContinuity(SolverState& s, const SolverParams& p);

// qxi, qeta, h take the new level; U, V from them. A face depth over 1000 m, or a non-finite
// depth or discharge, writes its line to console and log and sets s.ierr.
void AdvanceTimeLevel(SolverState& s, const SolverParams& p, SolverIo& io);
// The same with behind(s, p, j) for every row j = 1..ny one row behind the face velocities: a
// routine that reads the face velocities of rows j - 1 and j and writes nothing the advance
// reads.
void AdvanceTimeLevel(SolverState& s, const SolverParams& p, SolverIo& io, RowAlongside behind);
// The same with trailing(s, p, j) for every row j = 1..ny one row behind behind: a routine that
// reads what behind wrote on the rows j and j + 1 and writes nothing the advance or behind
// reads.
void AdvanceTimeLevel(SolverState& s, const SolverParams& p, SolverIo& io, RowAlongside behind,
                      RowAlongside trailing);

}  // namespace veks::solver::physics
