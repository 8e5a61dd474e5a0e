#pragma once

#include "SolverState.h"

#include <optional>
#include <utility>

// Grid metrics of the boundary-fitted grid and the conversion of the face velocities and
// discharges into Cartesian node values.

namespace veks::solver {

// x_xi, x_eta, y_xi, y_eta, J and the inverse metrics at every node. Returns the first node
// (i, j) whose cell is degenerate (x_xi y_eta = x_eta y_xi), leaving the metrics unusable.
std::optional<std::pair<int, int>> ComputeGridMetrics(SolverState& s);

// u, v, qx, qy and speed at every node from the face values U, V, qxi, qeta.
void ComputeContravariantVelocity(SolverState& s);

}  // namespace veks::solver
