/*
 * Reports the progress of a run on the console and records chosen points in the check-point file.
 * Step 0 must come first, because it fixes the points that later calls read from m_points. At each
 * monitoring step the inner nodes are searched for extremes, the end sections are summed, and from
 * step 1 on the CPU time and a row of point values follow. The driver calls it before computing
 * the step, so the fields shown are those left by the step before.
 */
#include "RunMonitor.h"

#include "FixedFormat.h"
#include "LineFile.h"
#include "PhysicsConstants.h"
#include "Rounding.h"

#include <cmath>
#include <ostream>

#include <sys/resource.h>

namespace veks::solver {

using engines::FieldValue;
using engines::FixedFormat;
using engines::FormatExponent;
using engines::FormatFixed;
using engines::FormatInteger;
using engines::FormatText;

namespace {

// Face Jacobian of the xi-face (i, j); on the last node row the row above is missing and the
// node's own value stands for it.
double FaceJacobian(const SolverState& s, int i, int j)
{
    const int jh = j < s.ny ? j + 1 : j;
    return (s.J[s.node(i, j)] + s.J[s.node(i, jh)]) / 2.0;
}

// Flux through the cross-section of xi-faces i over the wet cells.
double SectionFlux(const SolverState& s, const Field& face, int i)
{
    // Dividing by the Jacobian turns the stored face value into a physical flux. Face i counts as
    // wet by the cell of the same index, so the call with i = mx needs a cell column mx in h.
    double sum = 0.0;
    for (int j = 1; j <= s.ny - 1; ++j) {
        if (s.h[s.cell(i, j)] > 0.0)
            sum += face[s.face(i, j)] / FaceJacobian(s, i, j);
    }
    return sum;
}

// Values at one node, so that a printed line belongs together. depth is the four-cell mean for the
// speed and Froude extremes, but the cell's own depth for the deepest point.
struct Extreme {
    int i = 0, j = 0;
    double V = 0.0, Fr = 0.0, depth = 0.0;
};

}  // namespace

// Sums the CPU time of all threads of the process, so with several threads it can grow faster than
// the clock on the wall. On failure times stays unchanged.
bool ReadProcessTimes(ProcessTimes& times)
{
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return false;
    times.user = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6;
    times.system = usage.ru_stime.tv_sec + usage.ru_stime.tv_usec * 1e-6;
    return true;
}

// A null source selects ReadProcessTimes.
RunMonitor::RunMonitor(TimeSource source) : m_times(source ? source : &ReadProcessTimes) {}

void RunMonitor::MonitorRun(const SolverState& s, const SolverParams& p, engines::LineFile& chk,
                            std::ostream& console)
{
    const int mx = s.mx;
    const int ny = s.ny;
    if (s.it == 0) {
        for (int k = 1; k <= p.n_chk; ++k) {
            Point& pt = m_points[k];
            // Points outside the grid move to its nearest edge: with mx = 50, 0 becomes 1 and 60
            // becomes 50. Entries count from 1, as in the parameters.
            pt.i = p.chk_i[k] < 2 ? 1 : (p.chk_i[k] >= mx ? mx : p.chk_i[k]);
            pt.j = p.chk_j[k] < 2 ? 1 : (p.chk_j[k] >= ny ? ny : p.chk_j[k]);
        }
    }
    if (s.time == 0.0) {
        // The leading comma matches the data rows, where a comma precedes each value. The column
        // "vo" receives the section discharge pt.q.
        std::string head = ",t";
        for (int k = 1; k <= p.n_chk; ++k)
            head += ",u,v,h,zb,vo";
        chk.line(head);
    }
    // The interval is cut to whole steps: 60 s with dt = 0.7 s gives 85. An interval shorter than
    // dt gives 0, which switches monitoring off; testing that first also keeps the modulo from
    // dividing by zero. Step 0 passes whenever monitoring is on.
    const long long nMon = engines::TruncateToward0(p.dt_mon_s / p.dt);
    if (nMon < 1 || s.it % nMon != 0)
        return;

    console << '\n'
            << "After" << FormatFixed(s.time / 60.0, 10, 2) << FormatText("min(", 4)
            << FormatFixed(p.dt * p.nt / 60.0, 10, 2) << FormatText("min)", 4)
            << FormatInteger(s.it, 10) << FormatText("steps", 5) << '\n';

    if (p.n_chk != 0) {
        console << FormatText("i", 5) << FormatText("j", 5);
        for (const char* c : {"q", "u", "v", "H", "h", "zb", "dz", "cs"})
            console << FormatText(c, 10);
        console << '\n';
        if (p.ibed == 0 || p.ibed == 1 || p.ibed == 2) {
            for (int k = 1; k <= p.n_chk; ++k) {
                const int i = m_points[k].i;
                const int j = m_points[k].j;
                const std::size_t n = s.node(i, j);
                const std::size_t c = s.cell(i, j);
                // With ibed 2 the bed and its change come from zb0_copy, while the water level H
                // below still uses zb.
                const double zb = p.ibed == 2 ? s.zb0_copy[c] : s.zb[c];
                console << FormatInteger(i, 5) << FormatInteger(j, 5)
                        << FormatFixed(s.qxi_new[s.face(i, j)] / FaceJacobian(s, i, j), 10, 4)
                        << FormatFixed(s.u[n], 10, 4) << FormatFixed(s.v[n], 10, 4)
                        << FormatFixed(s.zb[c] + s.h[c], 10, 4) << FormatFixed(s.h[c], 10, 4)
                        << FormatFixed(zb, 10, 4) << FormatFixed(zb - s.zb0[c], 10, 4)
                        << FormatFixed(s.c[c], 10, 4) << '\n';
            }
        }
    }

    // The start values lie beyond what a computed node gives, so the first one replaces them.
    // Without inner nodes, when mx or ny is below 3, the indices stay 0.
    Extreme fastest{0, 0, -999.0, 0.0, 0.0};
    Extreme froude{0, 0, 0.0, -1e10, 0.0};
    Extreme deepest{0, 0, 0.0, 0.0, -1e10};
    int upI = 0, upJ = 0, lowI = 0, lowJ = 0, curvI = 0, curvJ = 0;
    double dzUp = -1e10, dzLow = 1e10, curvBest = 0.0, curvValue = 0.0;
    // Edge nodes are left out, so the four cells around a node exist without special cases.
    for (int j = 2; j <= ny - 1; ++j) {
        for (int i = 2; i <= mx - 1; ++i) {
            const std::size_t n = s.node(i, j);
            const std::size_t c = s.cell(i, j);
            // Each component is raised to at least 0.01 m/s, so still water reports a speed of
            // about 0.014 m/s.
            const double U = std::fabs(s.u[n]) <= 0.01 ? 0.01 : std::fabs(s.u[n]);
            const double W = std::fabs(s.v[n]) <= 0.01 ? 0.01 : std::fabs(s.v[n]);
            const double V = std::sqrt(U * U + W * W);
            double hN = (s.h[s.cell(i - 1, j - 1)] + s.h[s.cell(i, j - 1)]
                         + s.h[s.cell(i - 1, j)] + s.h[c]) / 4.0;
            // The floor hst keeps a dry node from dividing by zero in the Froude number. V = 2 m/s
            // at a depth of 1 m gives 2 / 3.13 = 0.64.
            if (hN <= p.hst)
                hN = p.hst;
            const double Fr = V / std::sqrt(kGravity * hN);
            // On equal values the last node visited wins here and for the Froude number, the first
            // one for the depth. A NaN compares false and is not picked.
            if (V >= fastest.V)
                fastest = {i, j, V, Fr, hN};
            if (Fr >= froude.Fr)
                froude = {i, j, V, Fr, hN};
            if (s.h[c] > deepest.depth)
                deepest = {i, j, V, Fr, s.h[c]};
            if (p.ibed == 1) {
                const double dz = s.zb[c] - s.zb0[c];
                if (dz < dzLow) {
                    dzLow = dz;
                    lowI = i;
                    lowJ = j;
                }
                if (dz > dzUp) {
                    dzUp = dz;
                    upI = i;
                    upJ = j;
                }
                // Compared by magnitude but kept with its sign. The line labelled as a radius
                // prints this curvature.
                if (std::fabs(s.curv[n]) >= curvBest) {
                    curvBest = std::fabs(s.curv[n]);
                    curvValue = s.curv[n];
                    curvI = i;
                    curvJ = j;
                }
            }
        }
    }

    console << "   " << std::string(25, ' ') << FormatText("i", 5) << FormatText("j", 5)
            << FormatText("Vec(m/s)", 10) << FormatText("Fr", 10) << FormatText("Dep(m)", 10)
            << '\n';
    const std::pair<const char*, const Extreme*> lines[] = {
        {"Max Flow Piont          :", &fastest},
        {"Max Froude No. Point    :", &froude},
        {"Max Depth Point         :", &deepest}};
    for (const auto& [label, e] : lines) {
        console << "   " << FormatText(label, 25) << FormatInteger(e->i, 5)
                << FormatInteger(e->j, 5) << FormatFixed(e->V, 10, 3)
                << FormatFixed(e->Fr, 10, 4) << FormatFixed(e->depth, 10, 4) << '\n';
    }
    if (p.ibed == 1) {
        console << "   " << FormatText("Max Bed Variation(Upper):", 25) << FormatInteger(upI, 5)
                << FormatInteger(upJ, 5) << FormatFixed(dzUp, 15, 6) << '\n';
        console << "   " << FormatText("Max Bed Variation(Lower):", 25)
                << FormatInteger(lowI, 5) << FormatInteger(lowJ, 5)
                << FormatFixed(dzLow, 15, 6) << '\n';
        console << "   " << FormatText("Max radius of curvature :", 25)
                << FormatInteger(curvI, 5) << FormatInteger(curvJ, 5)
                << FormatFixed(curvValue, 15, 6) << '\n';
        console << "   " << FormatText("qb_in(m2/s) ", 12)
                << FormatExponent(SectionFlux(s, s.qbxi, 1), 15, 4) << "   "
                << FormatText("qb_out(m2/s)", 12)
                << FormatExponent(SectionFlux(s, s.qbxi, mx), 15, 4) << '\n';
    }
    console << "   " << FormatText("qin(m3/s) ", 12)
            << FormatExponent(SectionFlux(s, s.qxi_new, 1), 15, 4) << "   "
            << FormatText("qout(m3/s)", 12)
            << FormatExponent(SectionFlux(s, s.qxi_new, mx), 15, 4) << '\n';

    // No time has passed at step 0, and the estimates below divide by s.time. The check-point file
    // therefore has just its head until the first later monitoring step.
    if (s.it == 0)
        return;

    // If the reading fails, total stays -1: the ratio becomes asterisks, the total prints as
    // -0.017 min, and the user and system times repeat the last good reading.
    ProcessTimes now = m_last;
    double total = -1.0;
    if (m_times(now)) {
        m_last = now;
        total = now.user + now.system;
    }
    console << "   " << "cpu_time(" << FormatFixed(total / 60.0, 10, 3) << ")min="
            << "user_time(" << FormatFixed(m_last.user / 60.0, 10, 3) << ")min+"
            << "system_time(" << FormatFixed(m_last.system / 60.0, 10, 3) << ")min"
            << '\n';
    // A first interval faster than the clock shows the ratio as asterisks.
    const std::string ratio =
        total > 0.0 ? FormatFixed(s.time / total, 10, 4) : std::string(10, '*');
    console << "   " << "calc speed ratio(calc_time/real_time)" << ratio << '\n';
    // CPU seconds per simulated second, times the simulated seconds left. 120 s spent on 600 s,
    // with 2400 steps of 0.5 s to go, gives 0.2 x 1200 / 60 = 4 min. This is CPU time, not elapsed
    // time.
    const double remaining = (total / s.time) * p.dt * (p.nt - s.it) / 60.0;
    console << "   " << "remaining calc times(min,hour)" << FormatFixed(remaining, 10, 2)
            << FormatFixed(remaining / 60.0, 10, 2) << '\n';

    for (int k = 1; k <= p.n_chk; ++k) {
        Point& pt = m_points[k];
        const std::size_t n = s.node(pt.i, pt.j);
        const std::size_t c = s.cell(pt.i, pt.j);
        pt.u = s.u[n];
        pt.v = s.v[n];
        pt.h = s.h[c];
        pt.zb = s.zb[c];
        // The discharge of the whole section through the point, unlike the console column q, which
        // shows the single face.
        pt.q = SectionFlux(s, s.qxi_new, pt.i);
    }
    if (p.n_chk != 0) {
        // One time and five values per point: up to 39 points, or 196 values, fit the 200 repeats
        // of the layout.
        static const FixedFormat row("(200(',',F15.4))");
        std::vector<FieldValue> values{s.time};
        for (int k = 1; k <= p.n_chk; ++k) {
            const Point& pt = m_points[k];
            for (double v : {pt.u, pt.v, pt.h, pt.zb, pt.q})
                values.emplace_back(v);
        }
        for (const std::string& line : row.lines(values))
            chk.line(line);
    }
}

}  // namespace veks::solver
