#pragma once

#include "SolverState.h"

// Depth-averaged Reynolds stresses from a depth-proportional eddy viscosity. Owned by the
// physics steps; its friction-velocity test is one of the two numerical aborts.

namespace veks::solver::physics {

// txx, txy, tyy at every node; an interior node whose squared friction velocity exceeds
// 100000 (or is not finite) writes its line to console and log and sets s.ierr.
void ComputeEddyViscosity(SolverState& s, const SolverParams& p, SolverIo& io);

// A routine of row j = 1..ny that reads nothing the stresses write and writes nothing they
// read, run in the loop of the stresses, row j beside the stresses of row j.
using RowAlongside = void (*)(SolverState& s, const SolverParams& p, int j);
// The stresses with alongside(s, p, j) for every row, so that the rows of the velocities and
// metrics both read come from memory once.
void ComputeEddyViscosity(SolverState& s, const SolverParams& p, SolverIo& io,
                          RowAlongside alongside);

}  // namespace veks::solver::physics
