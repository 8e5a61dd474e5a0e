/*
 * Turns the run's cell-point arrays into the text of the result file and computes Cartesian
 * velocities from the face velocities. The head is written from coordinate arrays as they stand,
 * while a block averages levels, bed and grain data onto nodes and rebuilds the velocity at each
 * node index. Output and flow step share one velocity conversion, so they differ just in the bank
 * correction and the zeroing of dry or tiny values. Captions and rows are built apart, so a column
 * added to one must be added to the other.
 */
#include "MixOutput.h"

#include "FixedFormat.h"
#include "LineFile.h"
#include "MixGrid.h"
#include "MixState.h"
#include "ResultHead.h"
#include "Rounding.h"

#include <algorithm>
#include <cmath>

namespace veks::mixsolve {

using engines::FormatExponent;
using engines::FormatInteger;
using engines::FormatText;

namespace {

// The widths 5, 5 and 15, each followed by a comma, match those of the number rows, which keeps
// the columns aligned.
std::string Captions(const std::vector<std::string>& names)
{
    std::string line = FormatText("i", 5) + "," + FormatText("j", 5) + ",";
    for (const std::string& name : names)
        line += FormatText(name, 15) + ",";
    return line;
}

// Mean of the cell-point array f over the points that stand for node (i, j): the columns
// {i, i + 1} past the first and the rows {j, j + 1} inside the banks.
template <typename Get>
double NodeMeanOf(Get f, const MixRun& r, int i, int j)
{
    // Node (3, 4) inside the banks takes columns 3 and 4 and rows 4 and 5, four points in all.
    // Node (1, 1) takes point (1, 1) alone, and row NJ reads the bank row NY.
    const int i1 = i;
    const int i2 = i > 1 ? i + 1 : i;
    const int j1 = j == 1 ? 1 : j == r.NJ ? r.NY : j;
    const int j2 = j == 1 ? 1 : j == r.NJ ? r.NY : j + 1;
    double sum = 0.0;
    int n = 0;
    for (int ii = i1; ii <= i2; ++ii) {
        for (int jj = j1; jj <= j2; ++jj) {
            sum += f(ii, jj);
            ++n;
        }
    }
    return sum / n;
}

double NodeMean(const Array2& f, const MixRun& r, int i, int j)
{
    return NodeMeanOf([&](int ii, int jj) { return f(ii, jj); }, r, i, j);
}

// Cartesian velocity at cell point (i, j) from the face velocities around it.
struct CellVelocity {
    double u, v;
};

CellVelocity CellVelocityOf(const MixRun& r, int i, int j)
{
    const MixArrays& a = r.a;
    // The clamp makes the last column average VY with itself. The second index has no clamp, so j
    // + 1 must exist in UX.
    const int ip = std::min(r.NX - 1, i + 1);
    const double u = (a.UX(i, j) + a.UX(i, j + 1)) / 2.0;
    const double v = (a.VY(i, j) + a.VY(ip, j)) / 2.0;
    return {u * a.DXXI(i, j) + v * a.DXET(i, j), u * a.DYXI(i, j) + v * a.DYET(i, j)};
}

// The velocity of a bank cell point along the bank: the component across it, along the
// gradient of the second index, is dropped whatever way the grid lies.
CellVelocity AlongBank(const MixArrays& a, int i, int j, CellVelocity c)
{
    // The gradient must not be zero, as it is scaled to a unit normal. With gradient (0, 2) and
    // velocity (3, 4) the normal is (0, 1), the part across is 4 and (3, 0) remains.
    const double length = std::hypot(a.EAXFL(i, j), a.EAYFL(i, j));
    const double nx = a.EAXFL(i, j) / length;
    const double ny = a.EAYFL(i, j) / length;
    const double across = c.u * nx + c.v * ny;
    return {c.u - across * nx, c.v - across * ny};
}

std::string BlockCaption(const MixRun& r)
{
    if (r.p.IBED == 1)
        return Captions({"u(m/s)", "v(m/s)", "h(m)", "zb(m)", "dzb(m)"});
    std::string line = Captions({"u(m/s)", "v(m/s)", "h(m)", "zb(m)", "dzb(m)", "dm(m)"});
    // The text of 13 and the number of 2 fill the same 15 places as the other value columns.
    for (int k = 1; k <= r.NK; ++k)
        line += FormatText("Fm", 13) + FormatInteger(k, 2) + ",";
    return line;
}

}  // namespace

void WriteMixResultHead(engines::LineFile& file, const MixRun& r)
{
    engines::ResultTimes times;
    times.dt = r.p.DT;
    times.start = r.p.TIME;
    times.end = r.p.TEND;
    times.interval = r.p.DTOUT;
    times.minDepth = 0.001;
    engines::WriteResultHeadLines(file, times, r.NI, r.NJ);
    file.line(Captions({"xg(m)", "yg(m)", "zg(m)", r.captions[0], r.captions[1]}));
    const MixArrays& a = r.a;
    for (int i = 1; i <= r.NI; ++i) {
        for (int j = 1; j <= r.NJ; ++j) {
            std::string line = FormatInteger(i, 5) + "," + FormatInteger(j, 5) + ",";
            for (const Array2* f : {&a.TE1, &a.TE2, &a.TE3, &a.TE4})
                line += FormatExponent((*f)(i, j), 15, 7) + ",";
            line += FormatInteger(engines::TruncateToward0(a.NTE1(i, j)), 15);
            file.line(line);
        }
    }
}

void MAKING_DATA_FILES(engines::LineFile& file, const MixRun& r)
{
    const MixArrays& a = r.a;
    const double tiny = engines::F32(1.0e-10f);
    file.line(engines::FormatFixed(r.p.TIME, 15, 2));
    file.line(BlockCaption(r));
    for (int i = 1; i <= r.NI; ++i) {
        for (int j = 1; j <= r.NJ; ++j) {
            const double zn = NodeMean(a.Z, r, i, j);
            const double zbn = NodeMean(a.ZB, r, i, j);
            const double zin = NodeMean(a.ZBINI, r, i, j);
            // Depth comes from the averaged levels and is cut at exactly 0, which lets the tests
            // below compare with 0.0. A level of 2.0 over a bed of 2.3 gives 0.
            const double h = zn - zbn > 0.0 ? zn - zbn : 0.0;
            CellVelocity c = CellVelocityOf(r, i, j);
            if (j == 1 || j == r.NJ)
                c = AlongBank(a, i, j, c);
            const double u = h == 0.0 || std::fabs(c.u) <= tiny ? 0.0 : c.u;
            const double v = h == 0.0 || std::fabs(c.v) <= tiny ? 0.0 : c.v;
            std::string line = FormatInteger(i, 5) + "," + FormatInteger(j, 5) + ",";
            // The shift is taken off the bed elevation alone; the bed change is a difference of
            // two unshifted means.
            for (double value : {u, v, h, zbn - r.ZSHIFT, zbn - zin})
                line += FormatExponent(value, 15, 7) + ",";
            if (r.p.IBED != 1) {
                line += FormatExponent(NodeMean(a.DM, r, i, j), 15, 7) + ",";
                for (int k = 1; k <= r.NK; ++k) {
                    const double fm =
                        NodeMeanOf([&](int ii, int jj) { return a.FM(ii, jj, k); }, r, i, j);
                    line += FormatExponent(fm, 15, 7) + ",";
                }
            }
            file.line(line);
        }
    }
}

// Each pass writes just its own point and reads no UCFL or VCFL, so the rows can run in any order.
// The caller must wait before it reads rows of another thread.
void CURVETOCARTESIANNEW(MixRun& r)
{
    MixArrays& a = r.a;
    const int NX = r.NX;
    const int NY = r.NY;
#pragma omp for schedule(static) nowait
    for (int j = 1; j <= NY - 1; ++j) {
        for (int i = 1; i <= NX - 1; ++i) {
            const CellVelocity c = CellVelocityOf(r, i, j);
            a.UCFL(i, j) = c.u;
            a.VCFL(i, j) = c.v;
        }
    }
}

}  // namespace veks::mixsolve
