#include "Momentum.h"

#include "PhysicsConstants.h"
#include "RowKernel.h"
#include "StepRegion.h"

#include <algorithm>
#include <cmath>

namespace veks::solver::physics {

namespace {

// Marks with 1 in closed the faces that a structure line of the given type, or of type 3
// (both directions), closes, and with 0 every other face. Built once per call on the threads
// of the step, so that testing a face costs one look-up however many lines there are. Without
// lines the mask of the cells stands for it: face f is that of cell f, which the face loops
// test anyway.
const double* ClosedFaces(SolverState& s, const SolverParams& p, int type, Field& closed)
{
    if (p.n_line == 0)
        return s.mask.data();
    const std::size_t n = closed.size();
#pragma omp for schedule(static)
    for (std::size_t k = 0; k < n; ++k)
        closed[k] = 0.0;
    OnOneThread([&] {
        for (int k = 1; k <= p.n_line; ++k) {
            const int i = p.line_i[k];
            const int j = p.line_j[k];
            if ((p.line_type[k] == type || p.line_type[k] == 3) && i >= 0 && i <= s.mx && j >= 0
                && j <= s.ny)
                closed[s.face(i, j)] = 1.0;
        }
    });
    return closed.data();
}

// a where the condition holds, else b: a select of two values already computed, which the
// face loops vectorise.
inline double Pick(bool condition, double a, double b)
{
    return condition ? a : b;
}

// The arrays that both momentum equations read, as plain pointers for the face loops.
struct FlowArrays {
    const double *h, *hn, *zb, *u, *v, *n, *veg, *U, *V, *qx, *qy, *mask, *closed;
    const double *invJ, *invJc, *hNode, *txx, *txy, *tyy;
};

FlowArrays GatherArrays(const SolverState& s, const double* closed)
{
    return {s.h.data(),     s.h_new.data(),  s.zb.data(),     s.u.data(),      s.v.data(),
            s.n.data(),     s.veg.data(),    s.U.data(),      s.V.data(),      s.qx.data(),
            s.qy.data(),    s.mask.data(),   closed,          s.invJ.data(),   s.invJc.data(),
            s.h_node.data(), s.txx.data(),   s.txy.data(),    s.tyy.data()};
}

// The values both momentum equations take at a face between cells L and R whose end nodes
// are k0 and k1: depths and levels of the two cells at the current level, the levels of the
// new level that continuity has just computed, the face means of depth, speed, roughness and
// vegetation.
struct FaceValues {
    double hL, hR, HL, HR, HLnew, HRnew, hf, speed, nf, vegf;
};

[[gnu::always_inline]] inline FaceValues GatherFace(const FlowArrays& a, std::size_t L,
                                                    std::size_t R, std::size_t k0,
                                                    std::size_t k1)
{
    FaceValues v;
    v.hL = a.h[L];
    v.hR = a.h[R];
    v.HL = a.zb[L] + v.hL;
    v.HR = a.zb[R] + v.hR;
    v.HLnew = a.zb[L] + a.hn[L];
    v.HRnew = a.zb[R] + a.hn[R];
    v.hf = 0.5 * (v.hL + v.hR);
    const double uf = 0.5 * (a.u[k0] + a.u[k1]);
    const double vf = 0.5 * (a.v[k0] + a.v[k1]);
    v.speed = std::sqrt(uf * uf + vf * vf);
    v.nf = 0.5 * (a.n[k0] + a.n[k1]);
    v.vegf = 0.5 * (a.veg[k0] + a.veg[k1]);
    return v;
}

// Manning friction with vegetation drag (term J_f F of both directions).
//   J_f F = g (c_v + n_f^2 h_f^-1/3) |V|_f Uown,  c_v = 0.5 h_f veg_f for veg_f > 0
// hf13 = h_f^-1/3.
inline double Friction(const FaceValues& v, double hf13, double Uown)
{
    const double cv = Pick(v.vegf > 0.0, 0.5 * v.hf * v.vegf, 0.0);
    const double F = kGravity * (cv + v.nf * v.nf * hf13) * v.speed * Uown;
    return Pick(v.hf <= 0.0, 0.0, F);
}

// A front face: one side dry, and its level below that of the wet side.
inline bool IsFront(const FaceValues& v, double hst)
{
    return ((v.hL <= hst) & (v.HL < v.HR) & (v.hR > hst))
           | ((v.hR <= hst) & (v.HR < v.HL) & (v.hL > hst));
}

// Increment of a front face, driven by friction and the surface slope alone:
//   dq = -dt g (n_f^2 h_f^-1/3 |V|_f own + h_f metric (H_R - H_L))
// with metric the squared length of the face direction's contravariant basis.
inline double FrontIncrement(const FaceValues& v, double hf13, double dt, double own,
                             double metric)
{
    return -dt
           * (kGravity * v.nf * v.nf * hf13 * v.speed * own
              + kGravity * v.hf * metric * (v.HRnew - v.HLnew));
}

// Mean of the node array t over the corners of cell c, as SolverState::cellMean: the stresses'
// cell means, which both equations take where they read the stresses of the nodes.
[[gnu::always_inline]] inline double CellMean(const double* t, std::size_t c, std::size_t W)
{
    return 0.25 * (t[c] + t[c + 1] + t[c + W] + t[c + W + 1]);
}

// The increment arrays of one direction, and two scratch rows: the increment of each face of
// the row in hand and 1 where the face moves, face f at f - base.
struct FaceUpdate {
    const double* q;
    double *dq, *dqPrev, *qNew, *rowDq, *rowMoves;
    std::size_t base;
};

// Adams-Bashforth step of a face that moves: new = q + 1.5 dq - 0.5 dq_prev (dq_prev = dq on
// step 1). A face that does not (shut, or dry on a side without a front) gets 0. Branch-free,
// so that the face loops vectorise; the increments are kept aside for KeepIncrements.
template <bool First>
inline void Advance(const FaceUpdate& a, std::size_t f, bool moves, double dq)
{
    const double prev = First ? dq : a.dqPrev[f];
    const double qNew = a.q[f] + 1.5 * dq - 0.5 * prev;
    a.qNew[f] = Pick(moves, qNew, 0.0);
    a.rowDq[f - a.base] = dq;
    a.rowMoves[f - a.base] = Pick(moves, 1.0, 0.0);
}

// The faces of the row that moved keep their increment as the current and the previous one;
// the others keep theirs from the step that last moved them.
void KeepIncrements(const FaceUpdate& a, std::size_t f0, std::size_t f1)
{
    for (std::size_t f = f0; f < f1; ++f) {
        if (a.rowMoves[f - a.base] != 0.0)
            a.dq[f] = a.dqPrev[f] = a.rowDq[f - a.base];
    }
}

// The face means of the Jacobian and the inverse metrics of one direction, its face depth
// factors and secondary-flow terms.
struct FaceMetrics {
    const double *Jf, *xx, *xy, *ex, *ey, *hf13, *sf;
};

// Xi-face f of row j, South for j = 1 and North for j = ny - 1, First on step 1. Every face
// computes both the front and the full increment and keeps the one that applies: the loop of
// a row has no branch and vectorises; what a face does not use never reaches the state.
template <bool First, bool South, bool North>
[[gnu::always_inline]] inline void XiFace(const FlowArrays& a, const FaceMetrics& m,
                                          const FaceUpdate& out, std::size_t W, double hst,
                                          double dt, std::size_t f)
{
    // The cross slope takes the face rows beside the row, one-sided at the banks.
    constexpr bool northOnly = North && !South;
    const std::size_t up = northOnly ? 0 : W, down = South ? 0 : W;
    constexpr double half = South || North ? 1.0 : 0.5;
    const double* qxi = out.q;
    const std::size_t L = f - 1;
    const std::size_t R = f;
    const std::size_t k0 = f;
    const std::size_t k1 = f + W;
    const bool shut = (a.mask[L] != 0.0) | (a.mask[R] != 0.0) | (a.closed[f] != 0.0);
    const FaceValues fv = GatherFace(a, L, R, k0, k1);
    const double hL = fv.hL, hR = fv.hR, hf = fv.hf, Jf = m.Jf[f];
    const double xx = m.xx[f], xy = m.xy[f];
    const double ex = m.ex[f], ey = m.ey[f];
    const double Uown = a.U[f];
    const bool front = IsFront(fv, hst);
    const bool wetFace = (hL > hst) & (hR > hst);

    const double dqFront = FrontIncrement(fv, m.hf13[f], dt, Uown, xx * xx + xy * xy);
    const double F = Friction(fv, m.hf13[f], Uown);

    // Face level of the face c at the new level; the dry test keeps the current depth.
    auto Hf = [&](std::size_t c) {
        return 0.5 * (a.zb[c - 1] + a.hn[c - 1] + a.zb[c] + a.hn[c]);
    };
    auto wet = [&](std::size_t c) { return (a.h[c - 1] > hst) & (a.h[c] > hst); };
    const double slope = half * (Hf(f + up) - Hf(f - down));
    const double G = Pick(wet(f + up) & wet(f - down), slope, 0.0);
    const double P =
        kGravity * hf
        * ((fv.HRnew - fv.HLnew) * (xx * xx + xy * xy) + G * (xx * ex + xy * ey));

    const double UR = 0.5 * (a.U[f] + a.U[f + 1]);
    const double UL = 0.5 * (a.U[f - 1] + a.U[f]);
    const bool aOwn = UR >= 0.0, bWest = UL >= 0.0;
    const double qa = Pick(aOwn, qxi[f], qxi[f + 1]);
    const double qb = Pick(bWest, qxi[f - 1], qxi[f]);
    const double Axi = qa * UR * a.invJc[R] - qb * UL * a.invJc[L];
    const double VN = 0.5 * (a.V[f + W - 1] + a.V[f + W]);
    const double VS = 0.5 * (a.V[f - 1] + a.V[f]);
    const bool cOwn = VN >= 0.0, dSouth = VS >= 0.0;
    const double qc = Pick(cOwn, qxi[f], qxi[f + W]);
    const double qd = Pick(dSouth, qxi[f - W], qxi[f]);
    const double Aeta = qc * VN * a.invJ[k1] - qd * VS * a.invJ[k0];

    // The change of the basis is the advection of the face metric, differenced from the
    // same upwind faces with the same weights, less the metric of the face itself: uniform
    // flow is then in balance on any spacing. The bank rows 0 and ny hold no metric, but
    // the velocity that reaches them there is 0.
    auto basis = [&](const double* mf, double qf) {
        const double mo = mf[f];
        const double ma = Pick(aOwn, mf[f], mf[f + 1]);
        const double mb = Pick(bWest, mf[f - 1], mf[f]);
        const double mc = Pick(cOwn, mf[f], mf[f + W]);
        const double md = Pick(dSouth, mf[f - W], mf[f]);
        return -Jf * qf
               * ((ma - mo) * UR * a.invJc[R] - (mb - mo) * UL * a.invJc[L]
                  + (mc - mo) * VN * a.invJ[k1] - (md - mo) * VS * a.invJ[k0]);
    };
    const double qxf = 0.5 * (a.qx[k0] + a.qx[k1]);
    const double qyf = 0.5 * (a.qy[k0] + a.qy[k1]);
    const double Mx = basis(m.xx, qxf);
    const double My = basis(m.xy, qyf);

    const double hN = North ? hf : a.hNode[k1];
    const double hS = South ? hf : a.hNode[k0];
    auto cellPart = [&](const double* t) {
        return hR * CellMean(t, R, W) - hL * CellMean(t, L, W);
    };
    auto nodePart = [&](const double* tn) { return hN * tn[k1] - hS * tn[k0]; };
    const double T =
        (cellPart(a.txx) * xx * xx + cellPart(a.txy) * 2.0 * xx * xy
         + cellPart(a.tyy) * xy * xy + nodePart(a.txx) * xx * ex
         + nodePart(a.txy) * (xx * ey + xy * ex) + nodePart(a.tyy) * xy * ey);

    const double dqFull = -dt * (Jf * (m.sf[f] + Axi + Aeta) + (F + P + Mx + My - T));
    Advance<First>(out, f, (!shut) & (front | wetFace), Pick(front, dqFront, dqFull));
}

// Eta-face f, branch-free as along xi; Last for the face of column mx - 1, which takes its
// own metric where the upwind face along xi would be that of column mx.
template <bool First, bool Last>
[[gnu::always_inline]] inline void EtaFace(const FlowArrays& a, const FaceMetrics& m,
                                           const FaceUpdate& out, std::size_t W, double hst,
                                           double dt, std::size_t f)
{
    const double* qeta = out.q;
    const std::size_t L = f - W;
    const std::size_t R = f;
    const std::size_t k0 = f;
    const std::size_t k1 = f + 1;
    const bool shut = (a.mask[L] != 0.0) | (a.mask[R] != 0.0) | (a.closed[f] != 0.0);
    const FaceValues fv = GatherFace(a, L, R, k0, k1);
    const double hL = fv.hL, hR = fv.hR, hf = fv.hf, Jf = m.Jf[f];
    const double xx = m.xx[f], xy = m.xy[f];
    const double ex = m.ex[f], ey = m.ey[f];
    const double Vown = a.V[f];
    const bool front = IsFront(fv, hst);
    const bool wetFace = (hL > hst) & (hR > hst);

    const double dqFront = FrontIncrement(fv, m.hf13[f], dt, Vown, ex * ex + ey * ey);
    const double F = Friction(fv, m.hf13[f], Vown);

    // Cross slope along xi at the new level; the dry test keeps the current depth.
    auto H = [&](std::size_t c) { return a.zb[c] + a.hn[c]; };
    const bool wet = (a.h[f - 1] > hst) & (a.h[f - W - 1] > hst) & (a.h[f + 1] > hst)
                     & (a.h[f - W + 1] > hst);
    const double slope =
        0.5 * (0.5 * (H(f - W + 1) + H(f + 1)) - 0.5 * (H(f - W - 1) + H(f - 1)));
    const double G = Pick(wet, slope, 0.0);
    const double P =
        kGravity * hf
        * ((fv.HRnew - fv.HLnew) * (ex * ex + ey * ey) + G * (xx * ex + xy * ey));

    const double VR = 0.5 * (a.V[f] + a.V[f + W]);
    const double VL = 0.5 * (a.V[f - W] + a.V[f]);
    const bool cOwn = VR >= 0.0, dSouth = VL >= 0.0;
    const double qc = Pick(cOwn, qeta[f], qeta[f + W]);
    const double qd = Pick(dSouth, qeta[f - W], qeta[f]);
    const double Anormal = qc * VR * a.invJc[R] - qd * VL * a.invJc[L];
    const double UE = 0.5 * (a.U[f - W + 1] + a.U[f + 1]);
    const double UW = 0.5 * (a.U[f - W] + a.U[f]);
    const bool aOwn = UE >= 0.0, bWest = UW >= 0.0;
    const double qa = Pick(aOwn, qeta[f], qeta[f + 1]);
    const double qb = Pick(bWest, qeta[f - 1], qeta[f]);
    const double Aalong = qa * UE * a.invJ[k1] - qb * UW * a.invJ[k0];

    // The basis change as along xi. Column mx holds no eta-face metric: there the face
    // takes its own.
    auto basis = [&](const double* mf, double qf) {
        const double mo = mf[f];
        const double mc = Pick(cOwn, mf[f], mf[f + W]);
        const double md = Pick(dSouth, mf[f - W], mf[f]);
        const double ma = Last ? mf[f] : Pick(aOwn, mf[f], mf[f + 1]);
        const double mb = Pick(bWest, mf[f - 1], mf[f]);
        return -Jf * qf
               * ((mc - mo) * VR * a.invJc[R] - (md - mo) * VL * a.invJc[L]
                  + (ma - mo) * UE * a.invJ[k1] - (mb - mo) * UW * a.invJ[k0]);
    };
    const double qxf = 0.5 * (a.qx[k0] + a.qx[k1]);
    const double qyf = 0.5 * (a.qy[k0] + a.qy[k1]);
    const double Mx = basis(m.ex, qxf);
    const double My = basis(m.ey, qyf);

    const double hE = a.hNode[k1];
    const double hW = a.hNode[k0];
    auto cellPart = [&](const double* t) {
        return hR * CellMean(t, R, W) - hL * CellMean(t, L, W);
    };
    auto nodePart = [&](const double* tn) { return hE * tn[k1] - hW * tn[k0]; };
    const double T =
        (cellPart(a.txx) * ex * ex + cellPart(a.txy) * 2.0 * ex * ey
         + cellPart(a.tyy) * ey * ey + nodePart(a.txx) * ex * xx
         + nodePart(a.txy) * (ex * xy + ey * xx) + nodePart(a.tyy) * ey * xy);

    const double dqFull = -dt * (Jf * (m.sf[f] + Anormal + Aalong) + (F + P + Mx + My - T));
    Advance<First>(out, f, (!shut) & (front | wetFace), Pick(front, dqFront, dqFull));
}

// The xi-faces f0..f1-1 of row j.
template <bool First, bool South, bool North>
VEKS_ROW_KERNEL void XiRow(const FlowArrays a, const FaceMetrics m, const FaceUpdate out,
                           std::size_t W, double hst, double dt, std::size_t f0, std::size_t f1)
{
#pragma omp simd
    for (std::size_t f = f0; f < f1; ++f)
        XiFace<First, South, North>(a, m, out, W, hst, dt, f);
}

template <bool First>
void XiRowOf(const FlowArrays& a, const FaceMetrics& m, const FaceUpdate& out, std::size_t W,
             double hst, double dt, int j, int ny, std::size_t f0, std::size_t f1)
{
    const bool south = j == 1, north = j == ny - 1;
    if (south && north)
        XiRow<First, true, true>(a, m, out, W, hst, dt, f0, f1);
    else if (south)
        XiRow<First, true, false>(a, m, out, W, hst, dt, f0, f1);
    else if (north)
        XiRow<First, false, true>(a, m, out, W, hst, dt, f0, f1);
    else
        XiRow<First, false, false>(a, m, out, W, hst, dt, f0, f1);
}

// The eta-faces f0..f1-1 of a row; with toLast the last of them is in column mx - 1.
template <bool First>
VEKS_ROW_KERNEL void EtaRow(const FlowArrays a, const FaceMetrics m, const FaceUpdate out,
                            std::size_t W, double hst, double dt, std::size_t f0, std::size_t f1,
                            bool toLast)
{
    if (f1 <= f0)
        return;  // two node columns hold no eta-face of the equation
    const std::size_t inner = toLast ? f1 - 1 : f1;
#pragma omp simd
    for (std::size_t f = f0; f < inner; ++f)
        EtaFace<First, false>(a, m, out, W, hst, dt, f);
    if (toLast)
        EtaFace<First, true>(a, m, out, W, hst, dt, f1 - 1);
}

// The face metrics and increment arrays of the xi equation.
FaceMetrics XiMetrics(SolverState& s)
{
    return {s.Jf_xi.data(),   s.xix_fxi.data(), s.xiy_fxi.data(), s.etax_fxi.data(),
            s.etay_fxi.data(), s.hf13_xi.data(), s.sfxi.data()};
}

FaceUpdate XiUpdate(SolverState& s)
{
    return {s.qxi.data(), s.dqxi.data(), s.dqxi_prev.data(), s.qxi_new.data(), nullptr, nullptr,
            0};
}

// The same of the eta equation, which keeps scratch arrays of its own.
FaceMetrics EtaMetrics(SolverState& s)
{
    return {s.Jf_eta.data(),    s.xix_feta.data(),  s.xiy_feta.data(), s.etax_feta.data(),
            s.etay_feta.data(), s.hf13_eta.data(), s.sfeta.data()};
}

FaceUpdate EtaUpdate(SolverState& s)
{
    return {s.qeta.data(), s.dqeta.data(), s.dqeta_prev.data(), s.qeta_new.data(), nullptr,
            nullptr, 0};
}

// The update of row j with the calling thread's scratch rows in the slots dqSlot and movesSlot.
FaceUpdate RowUpdate(SolverState& s, FaceUpdate out, int dqSlot, int movesSlot, int j)
{
    out.rowDq = ThreadRow(s, dqSlot);
    out.rowMoves = ThreadRow(s, movesSlot);
    out.base = s.face(0, j);
    return out;
}

// The xi-faces of row j in the columns i0..i1-1 (within 3..mx-1).
void XiFacesOfRow(SolverState& s, const SolverParams& p, const FlowArrays& a,
                  const FaceMetrics& m, const FaceUpdate& update, int j, int i0, int i1)
{
    const std::size_t W = static_cast<std::size_t>(s.mx + 1);
    const std::size_t f0 = s.face(i0, j), f1 = s.face(i1, j);
    const FaceUpdate out = RowUpdate(s, update, 0, 1, j);
    if (s.it == 1)
        XiRowOf<true>(a, m, out, W, p.hst, p.dt, j, s.ny, f0, f1);
    else
        XiRowOf<false>(a, m, out, W, p.hst, p.dt, j, s.ny, f0, f1);
    KeepIncrements(out, f0, f1);
}

// The eta-faces of row j in the columns i0..i1-1 (within 2..mx-1).
void EtaFacesOfRow(SolverState& s, const SolverParams& p, const FlowArrays& a,
                   const FaceMetrics& m, const FaceUpdate& update, int j, int i0, int i1)
{
    const std::size_t W = static_cast<std::size_t>(s.mx + 1);
    const std::size_t f0 = s.face(i0, j), f1 = s.face(i1, j);
    const FaceUpdate out = RowUpdate(s, update, 2, 3, j);
    const bool toLast = i1 == s.mx;
    if (s.it == 1)
        EtaRow<true>(a, m, out, W, p.hst, p.dt, f0, f1, toLast);
    else
        EtaRow<false>(a, m, out, W, p.hst, p.dt, f0, f1, toLast);
    KeepIncrements(out, f0, f1);
}

// Node columns of a strip of a row: the rows j-1..j+1 of the arrays that the two equations read
// over a strip stay in the core's own cache from one row to the next.
constexpr int kStripColumns = 512;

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
    const FaceMetrics m = XiMetrics(s);
    const FaceUpdate out = XiUpdate(s);
    OnStepThreads(s, [&] {
        const FlowArrays a = GatherArrays(s, ClosedFaces(s, p, 1, s.work[0]));
        // The eta equation reads nothing that this one writes, and keeps its own scratch
        // arrays: its threads need not wait for these rows.
#pragma omp for schedule(static) nowait
        for (int j = 1; j <= s.ny - 1; ++j)
            XiFacesOfRow(s, p, a, m, out, j, 3, s.mx);
    });
}

// The same equation along eta on the eta-face (i, j) between cells L = (i, j-1) and
// R = (i, j), with the roles of the two grid directions exchanged.
void SolveMomentumEta(SolverState& s, const SolverParams& p)
{
    const FaceMetrics m = EtaMetrics(s);
    const FaceUpdate out = EtaUpdate(s);
    OnStepThreads(s, [&] {
        const FlowArrays a = GatherArrays(s, ClosedFaces(s, p, 2, s.work[1]));
#pragma omp for schedule(static)
        for (int j = 2; j <= s.ny - 1; ++j)
            EtaFacesOfRow(s, p, a, m, out, j, 2, s.mx);
    });
}

// Both equations row by row, in strips of columns: neither reads what the other writes, and
// the arrays they share are read once from memory for both.
void SolveMomentum(SolverState& s, const SolverParams& p)
{
    const FaceMetrics mXi = XiMetrics(s), mEta = EtaMetrics(s);
    const FaceUpdate outXi = XiUpdate(s), outEta = EtaUpdate(s);
    OnStepThreads(s, [&] {
        const FlowArrays aXi = GatherArrays(s, ClosedFaces(s, p, 1, s.work[0]));
        const FlowArrays aEta = GatherArrays(s, ClosedFaces(s, p, 2, s.work[1]));
        const auto [j0, j1] = RowsOfThread(1, s.ny - 1);
        for (int c = 2; c < s.mx; c += kStripColumns) {
            const int c1 = std::min(c + kStripColumns, s.mx);
            for (int j = j0; j < j1; ++j) {
                if (c1 > 3)
                    XiFacesOfRow(s, p, aXi, mXi, outXi, j, std::max(c, 3), c1);
                if (j >= 2)
                    EtaFacesOfRow(s, p, aEta, mEta, outEta, j, c, c1);
            }
        }
#pragma omp barrier
    });
}

}  // namespace veks::solver::physics
