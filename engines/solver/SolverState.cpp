#include "SolverState.h"

#include <algorithm>

namespace veks::solver {

namespace {

template <typename T>
void Resize(std::vector<T>& a, std::size_t count, T value)
{
    a.assign(count, value);
}

}  // namespace

void SolverState::allocate(int mx_, int ny_)
{
    mx = mx_;
    ny = ny_;
    const std::size_t count = size();
    for (std::vector<double>* a : {
             &x, &y, &z, &n, &veg, &mask, &x_xi, &x_eta, &y_xi, &y_eta, &J, &xi_x, &xi_y,
             &eta_x, &eta_y, &u, &v, &speed, &qx, &qy, &qxi, &qeta, &U, &V, &qxi_new,
             &qeta_new, &h, &h_new, &zb, &zb_new, &zb0, &zb0_copy, &curv, &curvw, &txx, &txy,
             &tyy, &sfxi, &sfeta, &dh, &dh_prev, &dqxi, &dqxi_prev, &dqeta, &dqeta_prev, &qbx,
             &qby, &qbxi, &qbeta, &dz, &dz_prev, &c, &c_new, &cbe, &cb, &E, &ce, &Kh, &dc,
             &dc_prev}) {
        Resize(*a, count, 0.0);
    }
    for (std::vector<double>& a : work)
        Resize(a, count, 0.0);
    Resize(bedflag, count, 0);
    Resize(cellflag, count, 0);
    clear();
}

void SolverState::clear()
{
    for (std::vector<double>* a : {
             &x, &y, &z, &n, &mask, &x_xi, &x_eta, &y_xi, &y_eta, &J, &xi_x, &xi_y, &eta_x,
             &eta_y, &u, &v, &speed, &qx, &qy, &qxi, &qeta, &U, &V, &qxi_new, &qeta_new, &h,
             &h_new, &zb, &zb_new, &zb0, &zb0_copy, &curv, &txx, &txy, &tyy, &sfxi, &sfeta,
             &dh, &dh_prev, &dqxi, &dqxi_prev, &dqeta, &dqeta_prev, &qbx, &qby, &qbxi, &qbeta,
             &dz, &dz_prev, &c, &c_new, &cbe, &cb, &E, &ce, &Kh, &dc, &dc_prev}) {
        std::fill(a->begin(), a->end(), 0.0);
    }
    for (std::vector<double>& a : work)
        std::fill(a.begin(), a.end(), 0.0);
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
