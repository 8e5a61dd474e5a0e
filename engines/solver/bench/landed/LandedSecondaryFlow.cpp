#include "LandedStep.h"

#include "PhysicsConstants.h"

#include <algorithm>
#include <cmath>

namespace veks::solver::landed {

namespace {

// Flow quantities at one location of the stencil (a node or a cell centre).
struct Location {
    double u = 0.0, v = 0.0, mx = 0.0, my = 0.0, J = 0.0, r = 0.0, h = 0.0;
};

// P = B (2 s c m_y + (c^2 - s^2) m_x), Q = B (2 c s m_x - (c^2 - s^2) m_y)
// with B = h (h |V| / r) |V| / J and (c, s) the flow direction.
void Intensity(const Location& k, double& P, double& Q)
{
    const double speed = std::sqrt(k.u * k.u + k.v * k.v);
    double c = 1.0, sn = 0.0;
    if (speed > kTinyRadius) {
        c = k.u / speed;
        sn = k.v / speed;
    }
    const double B = k.h * (k.h * speed / k.r) * speed / k.J;
    P = B * (2.0 * sn * c * k.my + (c * c - sn * sn) * k.mx);
    Q = B * (2.0 * c * sn * k.mx - (c * c - sn * sn) * k.my);
}

// N = 5 x - 15.6 x^2 + 37.5 x^3 with x = sqrt(g) n / (kappa hf^(1/6)).
double Strength(double n, double kappa, double hf)
{
    const double x = kSqrtGravity * n / (kappa * std::pow(hf, kOneSixth));
    return 5.0 * x - kSecondary2 * x * x + kSecondary3 * x * x * x;
}

}  // namespace

// Contravariant component of the divergence of the secondary-flow stress
//   N (h^2 |V|^2 / r) [[-sin 2t, cos 2t], [cos 2t, sin 2t]]
// in conservative form with unit spacing:
//   face = N (m_y,f ((P_C - P_D) + (P_A - P_B)) - m_x,f ((Q_A - Q_B) + (Q_C - Q_D)))
// A, B along xi and C, D along eta. Zero where the curvature changes sign around the face.
void ComputeSecondaryFlow(SolverState& s, const SolverParams& p)
{
    const int mx = s.mx;
    const int ny = s.ny;
    auto& r = s.work[0];
    std::fill(r.begin(), r.end(), 0.0);
    for (int j = 1; j <= ny; ++j) {
        for (int i = 1; i <= mx; ++i) {
            const std::size_t k = s.node(i, j);
            if (std::fabs(s.curv[k]) >= kTinyRadius)
                r[k] = 1.0 / s.curv[k];
        }
    }
    auto cellLoc = [&](int i, int j, const Field& mxA,
                       const Field& myA) {
        Location l;
        l.u = s.cellMean(s.u, i, j);
        l.v = s.cellMean(s.v, i, j);
        l.mx = s.cellMean(mxA, i, j);
        l.my = s.cellMean(myA, i, j);
        l.J = s.cellMean(s.J, i, j);
        l.r = s.cellMean(r, i, j);
        l.h = s.h[s.cell(i, j)];
        return l;
    };
    auto nodeLoc = [&](int i, int j, const Field& mxA,
                       const Field& myA, double depth) {
        const std::size_t k = s.node(i, j);
        Location l;
        l.u = s.u[k];
        l.v = s.v[k];
        l.mx = mxA[k];
        l.my = myA[k];
        l.J = s.J[k];
        l.r = r[k];
        l.h = depth;
        return l;
    };
    auto sameSign = [&](int i, int j, std::initializer_list<std::pair<int, int>> nbs) {
        const double r0 = r[s.node(i, j)];
        for (const auto& [a, b] : nbs)
            if (r0 * r[s.node(a, b)] <= 0.0)
                return false;
        return true;
    };
    auto h = [&](int i, int j) { return s.h[s.cell(i, j)]; };
    auto face = [&](const Location& A, const Location& B, const Location& C, const Location& D,
                    double mxf, double myf, double N) {
        double PA, QA, PB, QB, PC, QC, PD, QD;
        Intensity(A, PA, QA);
        Intensity(B, PB, QB);
        Intensity(C, PC, QC);
        Intensity(D, PD, QD);
        return N * (myf * ((PC - PD) + (PA - PB)) - mxf * ((QA - QB) + (QC - QD)));
    };

    // xi-faces (i, j) between cells (i-1, j) and (i, j).
    for (int j = 1; j <= ny - 1; ++j) {
        for (int i = 1; i <= mx - 1; ++i) {
            double value = 0.0;
            const double hf = 0.5 * (h(i - 1, j) + h(i, j));
            if (sameSign(i, j,
                         {{i, j + 1}, {i + 1, j}, {i + 1, j + 1}, {i - 1, j}, {i - 1, j + 1}})
                && hf > p.hst) {
                const Location A = cellLoc(i, j, s.xi_x, s.xi_y);
                const Location B = cellLoc(i - 1, j, s.xi_x, s.xi_y);
                const double hC =
                    j == ny - 1 ? 0.5 * (h(i - 1, j) + h(i, j))
                                : 0.25 * (h(i - 1, j) + h(i, j) + h(i - 1, j + 1) + h(i, j + 1));
                const double hD =
                    j == 1 ? 0.5 * (h(i - 1, 1) + h(i, 1))
                           : 0.25 * (h(i - 1, j - 1) + h(i, j - 1) + h(i - 1, j) + h(i, j));
                const Location C = nodeLoc(i, j + 1, s.eta_x, s.eta_y, hC);
                const Location D = nodeLoc(i, j, s.eta_x, s.eta_y, hD);
                const std::size_t k0 = s.node(i, j), k1 = s.node(i, j + 1);
                // Roughness of the cells beside the face, valid in both roughness modes.
                const double nf = 0.5 * (s.n[s.cell(i - 1, j)] + s.n[s.cell(i, j)]);
                value = face(A, B, C, D, 0.5 * (s.xi_x[k0] + s.xi_x[k1]),
                             0.5 * (s.xi_y[k0] + s.xi_y[k1]), Strength(nf, p.kappa, hf));
            }
            s.sfxi[s.face(i, j)] = value;
        }
    }

    // eta-faces (i, j) between cells (i, j-1) and (i, j).
    for (int i = 1; i <= mx - 1; ++i) {
        for (int j = 1; j <= ny - 1; ++j) {
            double value = 0.0;
            const double hf = 0.5 * (h(i, j - 1) + h(i, j));
            if (sameSign(i, j,
                         {{i, j + 1}, {i + 1, j}, {i + 1, j + 1}, {i, j - 1}, {i + 1, j - 1}})
                && hf > p.hst) {
                const double hA = 0.25 * (h(i, j - 1) + h(i + 1, j - 1) + h(i, j) + h(i + 1, j));
                const double hB =
                    i == 1 ? 0.5 * (h(1, j - 1) + h(1, j))
                           : 0.25 * (h(i - 1, j - 1) + h(i - 1, j) + h(i, j - 1) + h(i, j));
                const Location A = nodeLoc(i + 1, j, s.xi_x, s.xi_y, hA);
                const Location B = nodeLoc(i, j, s.xi_x, s.xi_y, hB);
                const Location C = cellLoc(i, j, s.eta_x, s.eta_y);
                const Location D = cellLoc(i, j - 1, s.eta_x, s.eta_y);
                const std::size_t k0 = s.node(i, j), k1 = s.node(i + 1, j);
                const double nf = 0.5 * (s.n[s.cell(i, j - 1)] + s.n[s.cell(i, j)]);
                value = face(A, B, C, D, 0.5 * (s.eta_x[k0] + s.eta_x[k1]),
                             0.5 * (s.eta_y[k0] + s.eta_y[k1]), Strength(nf, p.kappa, hf));
            }
            s.sfeta[s.face(i, j)] = value;
        }
    }
}

}  // namespace veks::solver::landed
