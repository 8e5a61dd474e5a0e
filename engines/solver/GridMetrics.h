#pragma once

#include "SolverState.h"

#include <optional>
#include <utility>

// Grid metrics of the boundary-fitted grid and the conversion of the face velocities and
// discharges into Cartesian node values.

namespace veks::solver {

// x_xi, x_eta, y_xi, y_eta, J and the inverse metrics at every node. Returns the first node
// (i, j) whose cell is degenerate (x_xi y_eta = x_eta y_xi), leaving the metrics unusable.
// Also fills the cell and face means of J and of the inverse metrics.
std::optional<std::pair<int, int>> ComputeGridMetrics(SolverState& s);

// How the grid turns: right-handed (j to the left of i, looking downstream; J > 0 at every
// node), mirrored (J < 0 at every node: the sections were numbered from the other bank), or
// folded (J changes sign; first node (i, j) whose sign differs from that of node (1, 1)).
struct GridOrientation {
    enum Kind { RightHanded, Mirrored, Folded } kind = RightHanded;
    int i = 0;
    int j = 0;
};
GridOrientation CheckGridOrientation(const SolverState& s);

// Distance between node lines i and i + 1 along the centre row of the grid [m].
double CentreLineSpacing(const SolverState& s, int i);

// u, v, qx, qy and speed at every node from the face values U, V, qxi, qeta.
void ComputeContravariantVelocity(SolverState& s);
// The same for the nodes of row j alone, from the face velocities of rows j - 1 and j.
void NodeVelocitiesOfRow(SolverState& s, const SolverParams& p, int j);

}  // namespace veks::solver
