#include "LandedStep.h"

#include "PhysicsConstants.h"

#include <algorithm>
#include <cmath>

namespace veks::solver::landed {

namespace {

// Marks with 1 in s.work[0] the faces that a structure line of the given type, or of type 3
// (both directions), closes. Built once per call, so that testing a face costs one look-up
// however many lines there are.
const Field& ClosedFaces(SolverState& s, const SolverParams& p, int type)
{
    Field& closed = s.work[0];
    std::fill(closed.begin(), closed.end(), 0.0);
    for (int k = 1; k <= p.n_line; ++k) {
        const int i = p.line_i[k];
        const int j = p.line_j[k];
        if ((p.line_type[k] == type || p.line_type[k] == 3) && i >= 0 && i <= s.mx && j >= 0
            && j <= s.ny)
            closed[s.face(i, j)] = 1.0;
    }
    return closed;
}

// Mean depth of those of the four cells around node (i, j) that hold water; 0 when none does.
double NodeDepth(const SolverState& s, int i, int j)
{
    double sum = 0.0;
    int count = 0;
    for (const std::size_t c :
         {s.cell(i - 1, j - 1), s.cell(i, j - 1), s.cell(i - 1, j), s.cell(i, j)}) {
        if (s.h[c] > 0.0) {
            sum += s.h[c];
            ++count;
        }
    }
    return count > 0 ? sum / count : 0.0;
}

// Manning friction with vegetation drag, per unit of J_f (term F of both directions).
//   F = g (c_v + n_f^2 h_f^-0.333333) |V|_f Uown / J_f,  c_v = 0.5 h_f veg_f for veg_f > 0
double Friction(double hf, double nf, double vegf, double speed, double Uown, double Jf)
{
    if (hf <= 0.0)
        return 0.0;
    const double cv = vegf > 0.0 ? 0.5 * hf * vegf : 0.0;
    return kGravity * (cv + nf * nf * std::pow(hf, kFrictionExp)) * speed * Uown / Jf;
}

// The values both momentum equations take at a face between cells L and R whose end nodes
// are k0 and k1: depths and levels of the two cells, face means of depth, Jacobian, metrics,
// speed, roughness and vegetation.
struct FaceValues {
    double hL, hR, HL, HR, hf, Jf, xx, xy, ex, ey, speed, nf, vegf;
};

FaceValues GatherFace(const SolverState& s, std::size_t L, std::size_t R, std::size_t k0,
                      std::size_t k1)
{
    FaceValues v;
    v.hL = s.h[L];
    v.hR = s.h[R];
    v.HL = s.zb[L] + v.hL;
    v.HR = s.zb[R] + v.hR;
    v.hf = 0.5 * (v.hL + v.hR);
    v.Jf = 0.5 * (s.J[k0] + s.J[k1]);
    v.xx = 0.5 * (s.xi_x[k0] + s.xi_x[k1]);
    v.xy = 0.5 * (s.xi_y[k0] + s.xi_y[k1]);
    v.ex = 0.5 * (s.eta_x[k0] + s.eta_x[k1]);
    v.ey = 0.5 * (s.eta_y[k0] + s.eta_y[k1]);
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
//   dq = -dt g (n_f^2 h_f^-0.333333 |V|_f own + h_f metric (H_R - H_L))
// with metric the squared length of the face direction's contravariant basis.
double FrontIncrement(const FaceValues& v, double dt, double own, double metric)
{
    return -dt
           * (kGravity * v.nf * v.nf * std::pow(v.hf, kFrictionExp) * v.speed * own
              + kGravity * v.hf * metric * (v.HR - v.HL));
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
// P: surface slope g h_f [(H_R - H_L) g11 + G g12] / J_f, G the cross slope of the face level;
// A: first-order upwind advection; M: change of the basis along the flow; T: Reynolds stresses.
// A front face (dry side lower than the wet side) is driven by friction and slope alone.
void SolveMomentumXi(SolverState& s, const SolverParams& p)
{
    const int mx = s.mx;
    const int ny = s.ny;
    const double hst = p.hst;
    const auto& h = s.h;
    const auto& zb = s.zb;
    const auto& U = s.U;
    const auto& V = s.V;
    const auto& qxi = s.qxi;
    const Field& closed = ClosedFaces(s, p, 1);
    for (int j = 1; j <= ny - 1; ++j) {
        for (int i = 3; i <= mx - 1; ++i) {
            const std::size_t f = s.face(i, j);
            const std::size_t L = s.cell(i - 1, j);
            const std::size_t R = s.cell(i, j);
            if (s.mask[L] != 0.0 || s.mask[R] != 0.0 || closed[f] != 0.0) {
                s.qxi_new[f] = 0.0;
                continue;
            }
            const std::size_t k0 = s.node(i, j);
            const std::size_t k1 = s.node(i, j + 1);
            const FaceValues fv = GatherFace(s, L, R, k0, k1);
            const double hL = fv.hL, hR = fv.hR, HL = fv.HL, HR = fv.HR, hf = fv.hf, Jf = fv.Jf;
            const double xx = fv.xx, xy = fv.xy, ex = fv.ex, ey = fv.ey;
            const double speed = fv.speed, nf = fv.nf;
            const double Uown = U[f];

            double dq;
            if (IsFront(fv, hst)) {
                dq = FrontIncrement(fv, p.dt, Uown, xx * xx + xy * xy);
            } else if (hL <= hst || hR <= hst) {
                s.qxi_new[f] = 0.0;
                continue;
            } else {
                const double F = Friction(hf, nf, fv.vegf, speed, Uown, Jf);

                auto Hf = [&](int r) {
                    return 0.5
                           * (zb[s.cell(i - 1, r)] + h[s.cell(i - 1, r)] + zb[s.cell(i, r)]
                              + h[s.cell(i, r)]);
                };
                auto wet = [&](int r) {
                    return h[s.cell(i - 1, r)] > hst && h[s.cell(i, r)] > hst;
                };
                double G;
                if (j == 1)
                    G = wet(2) ? Hf(2) - Hf(1) : 0.0;
                else if (j == ny - 1)
                    G = wet(j - 1) ? Hf(j) - Hf(j - 1) : 0.0;
                else
                    G = wet(j - 1) && wet(j + 1) ? 0.5 * (Hf(j + 1) - Hf(j - 1)) : 0.0;
                const double P = kGravity * hf
                                 * ((HR - HL) * (xx * xx + xy * xy) + G * (xx * ex + xy * ey))
                                 / Jf;

                const double UR = 0.5 * (U[f] + U[s.face(i + 1, j)]);
                const double UL = 0.5 * (U[s.face(i - 1, j)] + U[f]);
                const int a = UR >= 0.0 ? i : i + 1;
                const int b = UL >= 0.0 ? i - 1 : i;
                const double Axi = qxi[s.face(a, j)] * UR / s.cellMean(s.J, i, j)
                                   - qxi[s.face(b, j)] * UL / s.cellMean(s.J, i - 1, j);
                const double VN = 0.5 * (V[s.face(i - 1, j + 1)] + V[s.face(i, j + 1)]);
                const double VS = 0.5 * (V[s.face(i - 1, j)] + V[s.face(i, j)]);
                const int c = VN >= 0.0 ? j : j + 1;
                const int d = VS >= 0.0 ? j - 1 : j;
                const double Aeta =
                    qxi[s.face(i, c)] * VN / s.J[k1] - qxi[s.face(i, d)] * VS / s.J[k0];

                const double Vf =
                    0.25
                    * (V[s.face(i - 1, j)] + V[f] + V[s.face(i - 1, j + 1)] + V[s.face(i, j + 1)]);
                auto basis = [&](const Field& m, double qf) {
                    const double mE = 0.5 * (m[s.node(i + 1, j)] + m[s.node(i + 1, j + 1)]);
                    const double mW = 0.5 * (m[s.node(i - 1, j)] + m[s.node(i - 1, j + 1)]);
                    return -((m[k1] - m[k0]) * Vf + (mE - mW) * Uown * 0.5) * qf / Jf;
                };
                const double qxf = 0.5 * (s.qx[k0] + s.qx[k1]);
                const double qyf = 0.5 * (s.qy[k0] + s.qy[k1]);
                const double Mx = basis(s.xi_x, qxf);
                const double My = basis(s.xi_y, qyf);

                const double hN = j == ny - 1 ? hf : NodeDepth(s, i, j + 1);
                const double hS = j == 1 ? hf : NodeDepth(s, i, j);
                auto cellPart = [&](const Field& t) {
                    return hR * s.cellMean(t, i, j) - hL * s.cellMean(t, i - 1, j);
                };
                auto nodePart = [&](const Field& t) {
                    return hN * t[k1] - hS * t[k0];
                };
                const double T =
                    (cellPart(s.txx) * xx * xx + cellPart(s.txy) * 2.0 * xx * xy
                     + cellPart(s.tyy) * xy * xy + nodePart(s.txx) * xx * ex
                     + nodePart(s.txy) * (xx * ey + xy * ex) + nodePart(s.tyy) * xy * ey)
                    / Jf;

                dq = -p.dt * Jf * (s.sfxi[f] + F + P + Axi + Aeta + Mx + My - T);
            }
            Advance(s.it, dq, qxi[f], s.dqxi[f], s.dqxi_prev[f], s.qxi_new[f]);
        }
    }
}

// The same equation along eta on the eta-face (i, j) between cells L = (i, j-1) and
// R = (i, j), with the roles of the two grid directions exchanged.
void SolveMomentumEta(SolverState& s, const SolverParams& p)
{
    const int mx = s.mx;
    const int ny = s.ny;
    const double hst = p.hst;
    const auto& h = s.h;
    const auto& zb = s.zb;
    const auto& U = s.U;
    const auto& V = s.V;
    const auto& qeta = s.qeta;
    const Field& closed = ClosedFaces(s, p, 2);
    for (int j = 2; j <= ny - 1; ++j) {
        for (int i = 2; i <= mx - 1; ++i) {
            const std::size_t f = s.face(i, j);
            const std::size_t L = s.cell(i, j - 1);
            const std::size_t R = s.cell(i, j);
            if (s.mask[L] != 0.0 || s.mask[R] != 0.0 || closed[f] != 0.0) {
                s.qeta_new[f] = 0.0;
                continue;
            }
            const std::size_t k0 = s.node(i, j);
            const std::size_t k1 = s.node(i + 1, j);
            const FaceValues fv = GatherFace(s, L, R, k0, k1);
            const double hL = fv.hL, hR = fv.hR, HL = fv.HL, HR = fv.HR, hf = fv.hf, Jf = fv.Jf;
            const double xx = fv.xx, xy = fv.xy, ex = fv.ex, ey = fv.ey;
            const double speed = fv.speed, nf = fv.nf;
            const double Vown = V[f];

            double dq;
            if (IsFront(fv, hst)) {
                dq = FrontIncrement(fv, p.dt, Vown, ex * ex + ey * ey);
            } else if (hL <= hst || hR <= hst) {
                s.qeta_new[f] = 0.0;
                continue;
            } else {
                const double F = Friction(hf, nf, fv.vegf, speed, Vown, Jf);

                auto H = [&](int a, int b) { return zb[s.cell(a, b)] + h[s.cell(a, b)]; };
                const bool wet = h[s.cell(i - 1, j)] > hst && h[s.cell(i - 1, j - 1)] > hst
                                 && h[s.cell(i + 1, j)] > hst && h[s.cell(i + 1, j - 1)] > hst;
                const double G = wet ? 0.5
                                           * (0.5 * (H(i + 1, j - 1) + H(i + 1, j))
                                              - 0.5 * (H(i - 1, j - 1) + H(i - 1, j)))
                                     : 0.0;
                const double P = kGravity * hf
                                 * ((HR - HL) * (ex * ex + ey * ey) + G * (xx * ex + xy * ey))
                                 / Jf;

                const double VR = 0.5 * (V[f] + V[s.face(i, j + 1)]);
                const double VL = 0.5 * (V[s.face(i, j - 1)] + V[f]);
                const int c = VR >= 0.0 ? j : j + 1;
                const int d = VL >= 0.0 ? j - 1 : j;
                const double Anormal = qeta[s.face(i, c)] * VR / s.cellMean(s.J, i, j)
                                       - qeta[s.face(i, d)] * VL / s.cellMean(s.J, i, j - 1);
                const double UE = 0.5 * (U[s.face(i + 1, j - 1)] + U[s.face(i + 1, j)]);
                const double UW = 0.5 * (U[s.face(i, j - 1)] + U[f]);
                const int a = UE >= 0.0 ? i : i + 1;
                const int b = UW >= 0.0 ? i - 1 : i;
                const double Aalong =
                    qeta[s.face(a, j)] * UE / s.J[k1] - qeta[s.face(b, j)] * UW / s.J[k0];

                const double Uf =
                    0.25
                    * (U[s.face(i, j - 1)] + U[s.face(i + 1, j - 1)] + U[f] + U[s.face(i + 1, j)]);
                auto basis = [&](const Field& m, double qf) {
                    const double mN = 0.5 * (m[s.node(i, j + 1)] + m[s.node(i + 1, j + 1)]);
                    const double mS = 0.5 * (m[s.node(i, j - 1)] + m[s.node(i + 1, j - 1)]);
                    return -((mN - mS) * Vown * 0.5 + (m[k1] - m[k0]) * Uf) * qf / Jf;
                };
                const double qxf = 0.5 * (s.qx[k0] + s.qx[k1]);
                const double qyf = 0.5 * (s.qy[k0] + s.qy[k1]);
                const double Mx = basis(s.eta_x, qxf);
                const double My = basis(s.eta_y, qyf);

                const double hE = NodeDepth(s, i + 1, j);
                const double hW = NodeDepth(s, i, j);
                auto cellPart = [&](const Field& t) {
                    return hR * s.cellMean(t, i, j) - hL * s.cellMean(t, i, j - 1);
                };
                auto nodePart = [&](const Field& t) {
                    return hE * t[k1] - hW * t[k0];
                };
                const double T =
                    (cellPart(s.txx) * ex * ex + cellPart(s.txy) * 2.0 * ex * ey
                     + cellPart(s.tyy) * ey * ey + nodePart(s.txx) * ex * xx
                     + nodePart(s.txy) * (ex * xy + ey * xx) + nodePart(s.tyy) * ey * xy)
                    / Jf;

                dq = -p.dt * Jf * (s.sfeta[f] + F + P + Anormal + Aalong + Mx + My - T);
            }
            Advance(s.it, dq, qeta[f], s.dqeta[f], s.dqeta_prev[f], s.qeta_new[f]);
        }
    }
}

}  // namespace veks::solver::landed
