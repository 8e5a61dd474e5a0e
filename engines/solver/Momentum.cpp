#include "Momentum.h"

#include "PhysicsConstants.h"
#include "StepRegion.h"

#include <algorithm>
#include <cmath>

namespace veks::solver::physics {

namespace {

// Marks with 1 in s.work[0] the faces that a structure line of the given type, or of type 3
// (both directions), closes. Built once per call on the threads of the step, so that testing
// a face costs one look-up however many lines there are. Null when the run has no structure
// lines.
const double* ClosedFaces(SolverState& s, const SolverParams& p, int type)
{
    if (p.n_line == 0)
        return nullptr;
    Field& closed = s.work[0];
    const std::size_t n = closed.size();
#pragma omp for schedule(static)
    for (std::size_t k = 0; k < n; ++k)
        closed[k] = 0.0;
    OnOneThread([&] {
        for (int k = 1; k <= p.n_line; ++k) {
            const int i = p.line_i[k];
            const int j = p.line_j[k];
            if ((p.line_type[k] == type || p.line_type[k] == 3) && i >= 0 && i <= s.mx
                && j >= 0 && j <= s.ny)
                closed[s.face(i, j)] = 1.0;
        }
    });
    return closed.data();
}

// Manning friction with vegetation drag (term J_f F of both directions).
//   J_f F = g (c_v + n_f^2 h_f^-1/3) |V|_f Uown,  c_v = 0.5 h_f veg_f for veg_f > 0
// hf13 = h_f^-1/3.
double Friction(double hf, double hf13, double nf, double vegf, double speed, double Uown)
{
    if (hf <= 0.0)
        return 0.0;
    const double cv = vegf > 0.0 ? 0.5 * hf * vegf : 0.0;
    return kGravity * (cv + nf * nf * hf13) * speed * Uown;
}

// The values both momentum equations take at a face between cells L and R whose end nodes
// are k0 and k1: depths and levels of the two cells at the current level, the levels of the
// new level that continuity has just computed, the face means of depth, speed, roughness and
// vegetation.
struct FaceValues {
    double hL, hR, HL, HR, HLnew, HRnew, hf, speed, nf, vegf;
};

FaceValues GatherFace(const SolverState& s, std::size_t L, std::size_t R, std::size_t k0,
                      std::size_t k1)
{
    FaceValues v;
    v.hL = s.h[L];
    v.hR = s.h[R];
    v.HL = s.zb[L] + v.hL;
    v.HR = s.zb[R] + v.hR;
    v.HLnew = s.zb[L] + s.h_new[L];
    v.HRnew = s.zb[R] + s.h_new[R];
    v.hf = 0.5 * (v.hL + v.hR);
    const double uf = 0.5 * (s.u[k0] + s.u[k1]);
    const double vf = 0.5 * (s.v[k0] + s.v[k1]);
    v.speed = std::sqrt(uf * uf + vf * vf);
    v.nf = 0.5 * (s.n[k0] + s.n[k1]);
    v.vegf = 0.5 * (s.veg[k0] + s.veg[k1]);
    return v;
}

// A front face: one side dry, and its level below that of the wet side.
bool IsFront(const FaceValues& v, double hst)
{
    return (v.hL <= hst && v.HL < v.HR && v.hR > hst)
           || (v.hR <= hst && v.HR < v.HL && v.hL > hst);
}

// Increment of a front face, driven by friction and the surface slope alone:
//   dq = -dt g (n_f^2 h_f^-1/3 |V|_f own + h_f metric (H_R - H_L))
// with metric the squared length of the face direction's contravariant basis.
double FrontIncrement(const FaceValues& v, double hf13, double dt, double own, double metric)
{
    return -dt
           * (kGravity * v.nf * v.nf * hf13 * v.speed * own
              + kGravity * v.hf * metric * (v.HRnew - v.HLnew));
}

// Adams-Bashforth step of a face: new = q + 1.5 dq - 0.5 dq_prev (dq_prev = dq on step 1).
void Advance(int it, double dq, double q, double& dqStore, double& dqPrev, double& qNew)
{
    dqStore = dq;
    if (it == 1)
        dqPrev = dq;
    qNew = q + 1.5 * dq - 0.5 * dqPrev;
    dqPrev = dq;
}

}  // namespace

// Momentum along xi on the xi-face (i, j) between cells L = (i-1, j) and R = (i, j):
//   dq = -dt J_f (sf + F + P + A_xi + A_eta + M_x + M_y - T)
// computed as -dt (J_f (sf + A_xi + A_eta) + J_f (F + P + M_x + M_y - T)), the terms of the
// second group being those that carry a factor 1 / J_f.
// P: surface slope g h_f [(H_R - H_L) g11 + G g12] / J_f, G the cross slope of the face level;
// A: first-order upwind advection; M: change of the basis along the flow; T: Reynolds stresses.
// A front face (dry side lower than the wet side) is driven by friction and slope alone.
// The water levels of the slope terms are those of the new level (forward-backward
// coupling): with the old levels the scheme amplifies undamped gravity waves.
void SolveMomentumXi(SolverState& s, const SolverParams& p)
{
    const int mx = s.mx;
    const int ny = s.ny;
    const double hst = p.hst;
    const std::size_t W = static_cast<std::size_t>(mx + 1);
    const double* h = s.h.data();
    const double* hn = s.h_new.data();
    const double* zb = s.zb.data();
    const double* U = s.U.data();
    const double* V = s.V.data();
    const double* qxi = s.qxi.data();
    OnStepThreads(s.size(), [&] {
        const double* closed = ClosedFaces(s, p, 1);
#pragma omp for schedule(static)
        for (int j = 1; j <= ny - 1; ++j) {
            for (int i = 3; i <= mx - 1; ++i) {
                const std::size_t f = s.face(i, j);
                const std::size_t L = f - 1;
                const std::size_t R = f;
                if (s.mask[L] != 0.0 || s.mask[R] != 0.0 || (closed && closed[f] != 0.0)) {
                    s.qxi_new[f] = 0.0;
                    continue;
                }
                const std::size_t k0 = f;
                const std::size_t k1 = f + W;
                const FaceValues fv = GatherFace(s, L, R, k0, k1);
                const double hL = fv.hL, hR = fv.hR, hf = fv.hf, Jf = s.Jf_xi[f];
                const double xx = s.xix_fxi[f], xy = s.xiy_fxi[f];
                const double ex = s.etax_fxi[f], ey = s.etay_fxi[f];
                const double Uown = U[f];

                double dq;
                if (IsFront(fv, hst)) {
                    dq = FrontIncrement(fv, s.hf13_xi[f], p.dt, Uown, xx * xx + xy * xy);
                } else if (hL <= hst || hR <= hst) {
                    s.qxi_new[f] = 0.0;
                    continue;
                } else {
                    const double F = Friction(hf, s.hf13_xi[f], fv.nf, fv.vegf, fv.speed, Uown);

                    // Face level of row r at the new level; the dry test keeps the current depth.
                    auto Hf = [&](int r) {
                        const std::size_t c = f + W * (r - j);
                        return 0.5 * (zb[c - 1] + hn[c - 1] + zb[c] + hn[c]);
                    };
                    auto wet = [&](int r) {
                        const std::size_t c = f + W * (r - j);
                        return h[c - 1] > hst && h[c] > hst;
                    };
                    double G;
                    if (j == 1)
                        G = wet(2) ? Hf(2) - Hf(1) : 0.0;
                    else if (j == ny - 1)
                        G = wet(j - 1) ? Hf(j) - Hf(j - 1) : 0.0;
                    else
                        G = wet(j - 1) && wet(j + 1) ? 0.5 * (Hf(j + 1) - Hf(j - 1)) : 0.0;
                    const double P =
                        kGravity * hf
                        * ((fv.HRnew - fv.HLnew) * (xx * xx + xy * xy) + G * (xx * ex + xy * ey));

                    const double UR = 0.5 * (U[f] + U[f + 1]);
                    const double UL = 0.5 * (U[f - 1] + U[f]);
                    const std::size_t a = UR >= 0.0 ? f : f + 1;
                    const std::size_t b = UL >= 0.0 ? f - 1 : f;
                    const double Axi = qxi[a] * UR * s.invJc[R] - qxi[b] * UL * s.invJc[L];
                    const double VN = 0.5 * (V[f + W - 1] + V[f + W]);
                    const double VS = 0.5 * (V[f - 1] + V[f]);
                    const std::size_t c = VN >= 0.0 ? f : f + W;
                    const std::size_t d = VS >= 0.0 ? f - W : f;
                    const double Aeta = qxi[c] * VN * s.invJ[k1] - qxi[d] * VS * s.invJ[k0];

                    // The change of the basis is the advection of the face metric, differenced
                    // from the same upwind faces with the same weights, less the metric of the
                    // face itself: uniform flow is then in balance on any spacing. The bank rows 0
                    // and ny hold no metric, but the velocity that reaches them there is 0.
                    auto basis = [&](const Field& mf, double qf) {
                        const double m = mf[f];
                        return -Jf * qf
                               * ((mf[a] - m) * UR * s.invJc[R] - (mf[b] - m) * UL * s.invJc[L]
                                  + (mf[c] - m) * VN * s.invJ[k1] - (mf[d] - m) * VS * s.invJ[k0]);
                    };
                    const double qxf = 0.5 * (s.qx[k0] + s.qx[k1]);
                    const double qyf = 0.5 * (s.qy[k0] + s.qy[k1]);
                    const double Mx = basis(s.xix_fxi, qxf);
                    const double My = basis(s.xiy_fxi, qyf);

                    const double hN = j == ny - 1 ? hf : s.h_node[k1];
                    const double hS = j == 1 ? hf : s.h_node[k0];
                    auto cellPart = [&](const Field& tc) {
                        return hR * tc[R] - hL * tc[L];
                    };
                    auto nodePart = [&](const Field& t) {
                        return hN * t[k1] - hS * t[k0];
                    };
                    const double T =
                        (cellPart(s.txx_c) * xx * xx + cellPart(s.txy_c) * 2.0 * xx * xy
                         + cellPart(s.tyy_c) * xy * xy + nodePart(s.txx) * xx * ex
                         + nodePart(s.txy) * (xx * ey + xy * ex) + nodePart(s.tyy) * xy * ey);

                    dq = -p.dt * (Jf * (s.sfxi[f] + Axi + Aeta) + (F + P + Mx + My - T));
                }
                Advance(s.it, dq, qxi[f], s.dqxi[f], s.dqxi_prev[f], s.qxi_new[f]);
            }
        }
    });
}

// The same equation along eta on the eta-face (i, j) between cells L = (i, j-1) and
// R = (i, j), with the roles of the two grid directions exchanged.
void SolveMomentumEta(SolverState& s, const SolverParams& p)
{
    const int mx = s.mx;
    const int ny = s.ny;
    const double hst = p.hst;
    const std::size_t W = static_cast<std::size_t>(mx + 1);
    const double* h = s.h.data();
    const double* hn = s.h_new.data();
    const double* zb = s.zb.data();
    const double* U = s.U.data();
    const double* V = s.V.data();
    const double* qeta = s.qeta.data();
    OnStepThreads(s.size(), [&] {
        const double* closed = ClosedFaces(s, p, 2);
#pragma omp for schedule(static)
        for (int j = 2; j <= ny - 1; ++j) {
            for (int i = 2; i <= mx - 1; ++i) {
                const std::size_t f = s.face(i, j);
                const std::size_t L = f - W;
                const std::size_t R = f;
                if (s.mask[L] != 0.0 || s.mask[R] != 0.0 || (closed && closed[f] != 0.0)) {
                    s.qeta_new[f] = 0.0;
                    continue;
                }
                const std::size_t k0 = f;
                const std::size_t k1 = f + 1;
                const FaceValues fv = GatherFace(s, L, R, k0, k1);
                const double hL = fv.hL, hR = fv.hR, hf = fv.hf, Jf = s.Jf_eta[f];
                const double xx = s.xix_feta[f], xy = s.xiy_feta[f];
                const double ex = s.etax_feta[f], ey = s.etay_feta[f];
                const double Vown = V[f];

                double dq;
                if (IsFront(fv, hst)) {
                    dq = FrontIncrement(fv, s.hf13_eta[f], p.dt, Vown, ex * ex + ey * ey);
                } else if (hL <= hst || hR <= hst) {
                    s.qeta_new[f] = 0.0;
                    continue;
                } else {
                    const double F = Friction(hf, s.hf13_eta[f], fv.nf, fv.vegf, fv.speed, Vown);

                    // Cross slope along xi at the new level; the dry test keeps the current depth.
                    auto H = [&](std::size_t c) { return zb[c] + hn[c]; };
                    const bool wet = h[f - 1] > hst && h[f - W - 1] > hst && h[f + 1] > hst
                                     && h[f - W + 1] > hst;
                    const double G = wet ? 0.5
                                               * (0.5 * (H(f - W + 1) + H(f + 1))
                                                  - 0.5 * (H(f - W - 1) + H(f - 1)))
                                         : 0.0;
                    const double P =
                        kGravity * hf
                        * ((fv.HRnew - fv.HLnew) * (ex * ex + ey * ey) + G * (xx * ex + xy * ey));

                    const double VR = 0.5 * (V[f] + V[f + W]);
                    const double VL = 0.5 * (V[f - W] + V[f]);
                    const std::size_t c = VR >= 0.0 ? f : f + W;
                    const std::size_t d = VL >= 0.0 ? f - W : f;
                    const double Anormal = qeta[c] * VR * s.invJc[R] - qeta[d] * VL * s.invJc[L];
                    const double UE = 0.5 * (U[f - W + 1] + U[f + 1]);
                    const double UW = 0.5 * (U[f - W] + U[f]);
                    const std::size_t a = UE >= 0.0 ? f : f + 1;
                    const std::size_t b = UW >= 0.0 ? f - 1 : f;
                    const double Aalong = qeta[a] * UE * s.invJ[k1] - qeta[b] * UW * s.invJ[k0];

                    // The basis change as along xi. Column mx holds no eta-face metric: there the
                    // face takes its own.
                    const std::size_t aMetric = i + 1 < mx ? a : f;
                    auto basis = [&](const Field& mf, double qf) {
                        const double m = mf[f];
                        return -Jf * qf
                               * ((mf[c] - m) * VR * s.invJc[R] - (mf[d] - m) * VL * s.invJc[L]
                                  + (mf[aMetric] - m) * UE * s.invJ[k1]
                                  - (mf[b] - m) * UW * s.invJ[k0]);
                    };
                    const double qxf = 0.5 * (s.qx[k0] + s.qx[k1]);
                    const double qyf = 0.5 * (s.qy[k0] + s.qy[k1]);
                    const double Mx = basis(s.etax_feta, qxf);
                    const double My = basis(s.etay_feta, qyf);

                    const double hE = s.h_node[k1];
                    const double hW = s.h_node[k0];
                    auto cellPart = [&](const Field& tc) {
                        return hR * tc[R] - hL * tc[L];
                    };
                    auto nodePart = [&](const Field& t) {
                        return hE * t[k1] - hW * t[k0];
                    };
                    const double T =
                        (cellPart(s.txx_c) * ex * ex + cellPart(s.txy_c) * 2.0 * ex * ey
                         + cellPart(s.tyy_c) * ey * ey + nodePart(s.txx) * ex * xx
                         + nodePart(s.txy) * (ex * xy + ey * xx) + nodePart(s.tyy) * ey * xy);

                    dq = -p.dt * (Jf * (s.sfeta[f] + Anormal + Aalong) + (F + P + Mx + My - T));
                }
                Advance(s.it, dq, qeta[f], s.dqeta[f], s.dqeta_prev[f], s.qeta_new[f]);
            }
        }
    });
}

}  // namespace veks::solver::physics
