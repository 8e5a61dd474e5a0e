/*
 * Sizes, zeroes and resets the storage of the solver state. RealArrays is the single list that
 * both allocate and clear walk, while the work arrays, the integer flags and the per-thread
 * scratch rows are handled separately. allocate ends in clear, so a newly sized state and a reused
 * one start from the same values.
 */
#include "SolverState.h"

#include <omp.h>

#include <algorithm>

namespace veks::solver {

namespace {

// Every real array of the state but the scratch arrays.
auto RealArrays(SolverState& s)
{
    // A real array missing from this list would be neither sized by allocate nor reset by clear.
    return std::array{
        &s.x,         &s.y,        &s.z,          &s.n,         &s.veg,       &s.mask,
        &s.x_xi,      &s.x_eta,    &s.y_xi,       &s.y_eta,     &s.J,         &s.xi_x,
        &s.xi_y,      &s.eta_x,    &s.eta_y,      &s.u,         &s.v,         &s.speed,
        &s.qx,        &s.qy,       &s.qxi,        &s.qeta,      &s.U,         &s.V,
        &s.qxi_new,   &s.qeta_new, &s.h,          &s.h_new,     &s.zb,        &s.zb_new,
        &s.zb0,       &s.zb0_copy, &s.curv,       &s.curvw,     &s.txx,       &s.txy,
        &s.tyy,       &s.sfxi,     &s.sfeta,      &s.dh,        &s.dh_prev,   &s.dqxi,
        &s.dqxi_prev, &s.dqeta,    &s.dqeta_prev, &s.qbx,       &s.qby,       &s.qbxi,
        &s.qbeta,     &s.dz,       &s.dz_prev,    &s.c,         &s.c_new,     &s.cbe,
        &s.cb,        &s.E,        &s.ce,         &s.Kh,        &s.dc,        &s.dc_prev,
        &s.Jc,        &s.Jf_xi,    &s.Jf_eta,     &s.xix_fxi,   &s.xiy_fxi,   &s.etax_fxi,
        &s.etay_fxi,  &s.xix_feta, &s.xiy_feta,   &s.etax_feta, &s.etay_feta, &s.xix_c,
        &s.xiy_c,     &s.etax_c,   &s.etay_c,     &s.invJ,      &s.invJc,     &s.invJf_xi,
        &s.invJf_eta, &s.h_node,   &s.hf13_xi,    &s.hf13_eta,  &s.g11_fxi,   &s.g12_fxi,
        &s.g22_feta,  &s.g12_feta};
}

}  // namespace

void SolverState::allocate(int mx_, int ny_)
{
    mx = mx_;
    ny = ny_;
    // Taken after mx and ny are set, since the count must be that of the new grid.
    const std::size_t count = size();
    for (Field* a : RealArrays(*this))
        a->assign(count, 0.0);
    for (Field& a : work)
        a.assign(count, 0.0);
    bedflag.assign(count, 0);
    cellflag.assign(count, 0);
    // Zero makes the next call allocate even if the stride is unchanged, so the rows start at
    // zero.
    rowThreads = 0;
    reserveThreadRows(std::max(omp_get_max_threads(), omp_get_num_procs()));
    clear();
}

void SolverState::reserveThreadRows(int threads)
{
    constexpr std::size_t lineElements = engines::kCacheLine / sizeof(double);
    // One element past the row, which the last face of a row may read.
    const std::size_t stride =
        (static_cast<std::size_t>(mx) + 2 + lineElements - 1) / lineElements * lineElements;
    if (threads <= rowThreads && stride == rowStride)
        return;
    // The thread count never shrinks here. The assign below zeroes all rows and may move them, so
    // row pointers taken earlier must be fetched again.
    rowThreads = std::max(threads, rowThreads);
    rowStride = stride;
    threadRows.assign(static_cast<std::size_t>(rowThreads) * kThreadRows * rowStride, 0.0);
}

// Keeps the grid size and the thread rows.
void SolverState::clear()
{
    for (Field* a : RealArrays(*this))
        std::fill(a->begin(), a->end(), 0.0);
    for (Field& a : work)
        std::fill(a.begin(), a.end(), 0.0);
    // These two fills must follow the zeroing above, which covers both arrays.
    std::fill(veg.begin(), veg.end(), -1.0);
    std::fill(curvw.begin(), curvw.end(), 1.0);
    std::fill(bedflag.begin(), bedflag.end(), 0);
    std::fill(cellflag.begin(), cellflag.end(), 0);
    it = 0;
    time = 0.0;
    ierr = 0;
    hq_row = 1;
    hq_step = 0;
    q_in = 0.0;
    w0 = 0.0;
}

}  // namespace veks::solver
