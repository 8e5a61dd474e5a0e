#pragma once

#include "SolverState.h"

// Momentum terms of the secondary flow of curved streamlines on the xi- and eta-faces.
// Owned by the physics steps; called only when the secondary flow is switched on, after
// ComputeDepthMeans.

namespace veks::solver::physics {

// sfxi on the xi-faces i = 1..mx-1 and sfeta on the eta-faces, j = 1..ny-1. Uses the
// threads' scratch rows.
void ComputeSecondaryFlow(SolverState& s, const SolverParams& p);

// The same on the calling thread's node rows j0..j1-1 (of 1..ny) of a region, beside the
// routine that writes their curvature: row(j) for j = j0..j1-1 in order, each once the
// curvature of row j is in s.curv, then finish(); the faces of the rows j0..j1-1 within
// 1..ny-1 are then done. The rows beside the thread's take a curvature of their own, or with
// curvatureOfAll the one in s.curv. Uses the thread's scratch rows 3 and on.
class SecondaryFlowBand {
public:
    SecondaryFlowBand(SolverState& s, const SolverParams& p, int j0, int j1,
                      bool curvatureOfAll);
    void row(int j);
    void finish();

private:
    struct Rows;
    Rows rows() const;
    void besideRadii(int j);
    void ahead(int j);

    SolverState& m_s;
    const SolverParams& m_p;
    int m_j0, m_j1;
    bool m_all;
};

}  // namespace veks::solver::physics
