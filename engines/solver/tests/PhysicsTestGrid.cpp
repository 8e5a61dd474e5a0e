/*
 * Builds a small synthetic channel in the solver's state and drives the solver over it. The
 * constructor sets the parameters and places the nodes, and the cell beds and grid metrics are
 * then derived from those nodes. A flow is laid on with still or uniform, which read these derived
 * values and so need them up to date. After that, step or run advances the state, and the closing
 * sums measure discharge and volume from it for a water balance.
 */
#include "PhysicsTestGrid.h"

#include "GridMetrics.h"
#include "RunDriver.h"

#include <cmath>

namespace veks::solver::test {

Channel::Channel(int mx, int ny, double dx, double dy, double slope, double n, double z0)
{
    s.allocate(mx, ny);
    p.dt = 0.25;  // lateral gravity-wave Courant number 0.15 on 5 m cells
    p.hst = 0.01;
    p.alpha = 0.2;
    p.slope = slope;
    p.n_case = n;
    p.irough = 1;
    p.dt_mon_s = 900.0;
    p.d = 0.001;
    p.s = 2.65;
    p.rho = 1.0;
    p.lambda = 0.4;
    p.mu_s = 1.0;
    p.mu_k = 0.8;
    p.kappa = 0.4;
    p.nstar = 7.0;
    p.scour_max = 10.0;
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= mx; ++i)
            s.n[s.cell(i, j)] = n;
    for (std::size_t k = 0; k < s.size(); ++k)
        s.bedflag[k] = 1;
    reshape(
        [&](int i, int j, double& x, double& y) {
            x = (i - 1) * dx;
            y = (j - 1) * dy;
        },
        [&](double x, double) { return z0 - slope * x; });
    constantHydrograph(0.0, 0.0);
}

void Channel::reshape(const std::function<void(int, int, double&, double&)>& place,
                      const std::function<double(double, double)>& bed)
{
    for (int j = 1; j <= s.ny; ++j) {
        for (int i = 1; i <= s.mx; ++i) {
            const std::size_t k = s.node(i, j);
            place(i, j, s.x[k], s.y[k]);
            s.z[k] = bed(s.x[k], s.y[k]);
        }
    }
    cellBed();
    metrics();
}

void Channel::cellBed()
{
    const int mx = s.mx, ny = s.ny;
    for (int j = 1; j <= ny - 1; ++j) {
        for (int i = 1; i <= mx - 1; ++i) {
            s.zb[s.cell(i, j)] = 0.25 * (s.z[s.node(i, j)] + s.z[s.node(i + 1, j)]
                                         + s.z[s.node(i, j + 1)] + s.z[s.node(i + 1, j + 1)]);
        }
        s.zb[s.cell(mx, j)] = s.zb[s.cell(mx - 1, j)];
    }
    // Comes after the loop above, so column mx is already filled when rows 0 and ny copy it.
    for (int i = 1; i <= mx; ++i) {
        s.zb[s.cell(i, 0)] = s.zb[s.cell(i, 1)];
        s.zb[s.cell(i, ny)] = s.zb[s.cell(i, ny - 1)];
    }
    // The present bed becomes the reference, so bed change counts from zero after each rebuild.
    s.zb0 = s.zb;
    s.zb0_copy = s.zb;
}

void Channel::metrics()
{
    ComputeGridMetrics(s);
}

void Channel::nodeVelocities()
{
    ComputeContravariantVelocity(s);
}

void Channel::constantHydrograph(double H, double Q, int nstep)
{
    hq.n_hq = 2;
    hq.hq_interval = 3600;
    hq.hq_nstep = nstep;
    for (int k = 1; k <= 3; ++k) {
        hq.hq_level[k] = H;
        hq.hq_flow[k] = Q;
    }
    s.q_in = Q;
}

void Channel::sandBedWithSecondaryFlow()
{
    p.isecflow = 1;
    p.ibed = 1;
    p.iform = 2;
    p.isus = 1;
    p.d = 0.0003;
    // Step 1 already meets the start condition in step, but the bed moves only if the caller also
    // passes bed = true.
    p.n_bed0 = 0;
}

void Channel::still(double H)
{
    for (int j = 1; j <= s.ny - 1; ++j) {
        for (int i = 1; i <= s.mx; ++i) {
            const std::size_t c = s.cell(i, j);
            const double d = H - s.zb[c];
            // A depth of hst or less is stored as dry: with hst = 0.01, a 0.005 m film becomes 0.
            s.h[c] = s.h_new[c] = d > p.hst ? d : 0.0;
        }
    }
    for (int i = 1; i <= s.mx; ++i)
        s.h[s.cell(i, s.ny)] = s.h[s.cell(i, s.ny - 1)];
    // The negative depth keeps the depths just set and clears only discharges and velocities.
    uniform(-1.0, 0.0);
}

void Channel::uniform(double hd, double q)
{
    const int mx = s.mx, ny = s.ny;
    if (hd >= 0.0) {
        for (int j = 1; j <= ny; ++j)
            for (int i = 1; i <= mx; ++i)
                s.h[s.cell(i, j)] = s.h_new[s.cell(i, j)] = hd;
    }
    for (int j = 1; j <= ny - 1; ++j) {
        for (int i = 1; i <= mx; ++i) {
            const std::size_t f = s.face(i, j);
            s.qxi[f] = s.qxi_new[f] = q * s.xi_x[s.node(i, j)];
        }
    }
    for (int j = 1; j <= ny; ++j) {
        for (int i = 1; i <= mx; ++i) {
            const std::size_t f = s.face(i, j);
            // At both ends the two indices fall on the same cell, so the face takes that cell's
            // depth; face 3 averages cells 2 and 3.
            const int im = i == 1 ? 1 : i - 1, ip = i == mx ? mx - 1 : i;
            const double hf = 0.5 * (s.h[s.cell(im, j)] + s.h[s.cell(ip, j)]);
            // Also keeps a dry face from dividing by zero.
            s.U[f] = hf < p.hst ? 0.0 : s.qxi[f] / hf;
            s.V[f] = 0.0;
            s.qeta[f] = s.qeta_new[f] = 0.0;
        }
    }
    nodeVelocities();
}

void Channel::step(bool bed)
{
    s.it += 1;
    s.time = p.dt * s.it;
    AdvanceOneStep(s, p, hq, io, bed && s.it >= p.n_bed0);
}

void Channel::run(int steps, bool bed)
{
    // Stops at the first failed step, leaving s.ierr set for the caller to check.
    for (int k = 0; k < steps && s.ierr == 0; ++k)
        step(bed);
}

double Channel::sectionDischarge(int i) const
{
    double sum = 0.0;
    for (int j = 1; j <= s.ny - 1; ++j)
        sum += s.qxi[s.face(i, j)] / (0.5 * (s.J[s.node(i, j)] + s.J[s.node(i, j + 1)]));
    return sum;
}

double Channel::interiorVolume() const
{
    double sum = 0.0;
    for (int j = 1; j <= s.ny - 1; ++j) {
        for (int i = 2; i <= s.mx - 2; ++i) {
            const double Jc = 0.25 * (s.J[s.node(i, j)] + s.J[s.node(i + 1, j)]
                                      + s.J[s.node(i, j + 1)] + s.J[s.node(i + 1, j + 1)]);
            sum += s.h[s.cell(i, j)] / Jc;
        }
    }
    return sum;
}

}  // namespace veks::solver::test
