/*
 * Turns the node coordinates, bed heights and roughness into cell fields one longer than the node
 * grid in each direction, and derives the transformation metrics from the cell positions. The
 * steps of the preparation share the run state: cell means give the slope, the slope extends the
 * bed at both ends, and the extended bed fixes the datum. The metric routines read the finished
 * cell coordinates, so they come after it.
 */
#include "MixGrid.h"

#include "MixFaces.h"
#include "MixState.h"
#include "Rounding.h"

#include <algorithm>
#include <cmath>

namespace veks::mixsolve {

using engines::F32;

double Distance(double x1, double y1, double x2, double y2)
{
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

double NodeDistance(const MixArrays& a, int i1, int j1, int i2, int j2)
{
    return Distance(a.X(i1, j1), a.Y(i1, j1), a.X(i2, j2), a.Y(i2, j2));
}

namespace {

void CellAverages(MixRun& r)
{
    MixArrays& a = r.a;
    // At an edge the clamped indices count a node twice, which puts the cell on the outline of the
    // node grid: cell (1, 1) is node (1, 1), cell (1, 3) the midpoint of nodes (1, 2) and (1, 3).
    // Row NX is left to EndRows.
    for (int i = 1; i <= r.NI; ++i) {
        for (int j = 1; j <= r.NY; ++j) {
            const int im = std::max(i - 1, 1);
            const int jm = std::max(j - 1, 1);
            const int jj = j == r.NY ? r.NJ : j;
            auto mean = [&](const Array2& t) {
                return 0.25 * (t(i, jj) + t(i, jm) + t(im, jj) + t(im, jm));
            };
            a.X(i, j) = mean(a.TE1);
            a.Y(i, j) = mean(a.TE2);
            a.ZB(i, j) = mean(a.TE3);
            a.CMN(i, j) = mean(a.TE4);
        }
    }
}

void InitialSlope(MixRun& r)
{
    MixArrays& a = r.a;
    for (int i = 1; i <= r.NI; ++i) {
        double sum = 0.0;
        for (int j = 2; j <= r.NJ; ++j)
            sum += a.ZB(i, j);
        a.FREE1[i] = sum / (r.NJ - 1);
    }
    r.JC = r.NY / 2;
    double sum = 0.0;
    for (int k = 2; k <= r.NI; ++k) {
        const double l = Distance(a.X(k - 1, r.JC), a.Y(k - 1, r.JC), a.X(k, r.JC), a.Y(k, r.JC));
        sum += (a.FREE1[k - 1] - a.FREE1[k]) / l;
    }
    r.SLOPE = sum / (r.NI - 1);
    // A flat or rising bed would give zero or less; the floor keeps SLOPE positive for the end
    // rows and the outlet level.
    if (r.SLOPE < F32(1.0e-5f))
        r.SLOPE = F32(1.0e-5f);
}

void EndRows(MixRun& r)
{
    MixArrays& a = r.a;
    const int NI = r.NI;
    const int NX = r.NX;
    const int JC = r.JC;
    r.BDOWN = Distance(a.TE1(NI, 1), a.TE2(NI, 1), a.TE1(NI, r.NJ), a.TE2(NI, r.NJ));
    r.DXDOWN = Distance(a.TE1(NI - 1, JC), a.TE2(NI - 1, JC), a.TE1(NI, JC), a.TE2(NI, JC));
    r.DXUP = Distance(a.TE1(1, JC), a.TE2(1, JC), a.TE1(2, JC), a.TE2(2, JC));
    // The added outlet row is offset by DXDOWN at right angles to the last node row, the signs
    // pointing it downstream. If that row runs along y, across is DXDOWN and along is 0, so the
    // cells move in x only.
    const double sx = a.TE1(NI, JC) - a.TE1(NI - 1, JC) >= 0.0 ? 1.0 : -1.0;
    const double sy = a.TE2(NI, JC) - a.TE2(NI - 1, JC) >= 0.0 ? 1.0 : -1.0;
    const double across = std::fabs(a.TE2(NI, r.NJ) - a.TE2(NI, 1)) / r.BDOWN * r.DXDOWN;
    const double along = std::fabs(a.TE1(NI, r.NJ) - a.TE1(NI, 1)) / r.BDOWN * r.DXDOWN;
    for (int j = 1; j <= r.NY; ++j) {
        a.X(NX, j) = a.X(NI, j) + sx * across;
        a.Y(NX, j) = a.Y(NI, j) + sy * along;
        // Cell row NI lies half a spacing before the last node row and NX half a spacing beyond
        // it, hence a full DXDOWN of fall. Cell row 1 lies on the first node row, half a spacing
        // from row 2, hence the 0.5 below.
        a.ZB(NX, j) = a.ZB(NI, j) - r.DXDOWN * r.SLOPE;
        a.ZB(1, j) = a.ZB(2, j) + r.DXUP * r.SLOPE * 0.5;
        a.CMN(NX, j) = a.CMN(NI, j);
    }
}

void Datum(MixRun& r)
{
    MixArrays& a = r.a;
    double zmin = 1.0e15;
    for (int i = 1; i <= r.NX; ++i)
        for (int j = 1; j <= r.NY; ++j)
            zmin = std::min(zmin, a.ZB(i, j));
    // Brings the lowest cell to 100: a lowest bed of 3.2 gives a shift of 96.8. Other heights from
    // the input need the same ZSHIFT before they are compared with ZB.
    r.ZSHIFT = 100.0 - zmin;
    for (int i = 1; i <= r.NX; ++i)
        for (int j = 1; j <= r.NY; ++j)
            a.ZB(i, j) += r.ZSHIFT;
    for (int i = 1; i <= r.NX; ++i) {
        a.ZB(i, 1) = a.ZB(i, 2);
        a.ZB(i, r.NY) = a.ZB(i, r.NY - 1);
        a.CMN(i, 1) = a.CMN(i, 2);
        a.CMN(i, r.NY) = a.CMN(i, r.NY - 1);
    }
    a.ZBINI = a.ZB;
}

// Uniform sand, no vegetation, and the rigid bed of the node flags: a flag of 0 holds the bed
// at its initial height, any other flag leaves it erodible.
void UniformFields(MixRun& r)
{
    MixArrays& a = r.a;
    a.DI[1] = r.p.DUNI;
    for (int i = 1; i <= r.NX; ++i) {
        for (int j = 1; j <= r.NY; ++j) {
            a.FM(i, j, 1) = 1.0;
            a.FT(i, j, 1) = 1.0;
            a.DM(i, j) = a.DI[1] * a.FM(i, j, 1);
            a.VEGE(i, j) = 0.0;
            a.VEGEH(i, j) = 1.0e6;
            // There is one cell more than nodes in each direction, so the last cells take the flag
            // of the last node.
            const double flag = a.NTE1(std::min(i, r.NI), std::min(j, r.NJ));
            a.ZBROCK(i, j) = flag == 0.0 ? a.ZB(i, j) : -9999.0 + r.ZSHIFT;
        }
    }
}

}  // namespace

// EndRows needs JC and SLOPE from InitialSlope, Datum must see the end rows, and UniformFields
// copies the shifted bed into ZBROCK, so the order is fixed.
void PrepareMixGrid(MixRun& r)
{
    CellAverages(r);
    InitialSlope(r);
    EndRows(r);
    Datum(r);
    r.VEGFAC = 1.0;
    UniformFields(r);
}

void CopyBanks(const MixRun& r, Array2& field)
{
    for (int i = 1; i <= r.NX; ++i) {
        field(i, 1) = field(i, 2);
        field(i, r.NY) = field(i, r.NY - 1);
    }
}

void CopyEndsAndBanks(const MixRun& r, Array2& field)
{
    for (int j = 2; j <= r.NY - 1; ++j) {
        field(1, j) = field(2, j);
        field(r.NX, j) = field(r.NI, j);
    }
    // The banks come last so that the corners are filled from the end rows: field(1, 1) ends up as
    // field(2, 2).
    CopyBanks(r, field);
}

void G11G22(MixRun& r)
{
    MixArrays& a = r.a;
    const int NX = r.NX;
    const int NY = r.NY;
    for (int i = 2; i <= NX - 1; ++i) {
        for (int j = 2; j <= NY - 1; ++j) {
            a.G11X(i, j) = Distance(a.X(i, j), a.Y(i, j), a.X(i + 1, j), a.Y(i + 1, j));
            if (j != NY - 1)
                a.G22Y(i, j) = Distance(a.X(i, j), a.Y(i, j), a.X(i, j + 1), a.Y(i, j + 1));
        }
    }
    // This loop also copies bank entries that are not computed yet; the loop over i below
    // overwrites them, so the two must keep this order.
    for (int j = 1; j <= NY; ++j) {
        a.G11X(1, j) = a.G11X(2, j);
        a.G22Y(1, j) = a.G22Y(2, j);
        a.G11X(NX, j) = a.G11X(NX - 1, j);
        a.G22Y(NX, j) = a.G22Y(NX - 1, j);
    }
    for (int i = 1; i <= NX; ++i) {
        a.G11X(i, 1) = a.G11X(i, 2);
        a.G22Y(i, 1) = a.G22Y(i, 2);
        a.G11X(i, NY) = a.G11X(i, NY - 1);
        a.G22Y(i, NY - 1) = a.G22Y(i, NY - 2);
    }
}

void TRAGUEA(MixRun& r)
{
    MixArrays& a = r.a;
    const int NX = r.NX;
    const int NY = r.NY;
    for (int i = 1; i <= NX - 1; ++i) {
        for (int j = 1; j <= NY - 1; ++j) {
            double x = 0.0;
            double y = 0.0;
            // Inside, a cell point is the mean of four cells; at i = 1 and on both banks it is
            // taken from the boundary cells alone, so that the points reach the channel's outline
            // there.
            if (i == 1) {
                if (j == 1) {
                    x = a.X(1, 1);
                    y = a.Y(1, 1);
                } else if (j == NY - 1) {
                    x = a.X(1, NY);
                    y = a.Y(1, NY);
                } else {
                    x = 0.5 * (a.X(1, j) + a.X(1, j + 1));
                    y = 0.5 * (a.Y(1, j) + a.Y(1, j + 1));
                }
            } else if (j == 1) {
                x = 0.5 * (a.X(i, 1) + a.X(i + 1, 1));
                y = 0.5 * (a.Y(i, 1) + a.Y(i + 1, 1));
            } else if (j == NY - 1) {
                x = 0.5 * (a.X(i, NY) + a.X(i + 1, NY));
                y = 0.5 * (a.Y(i, NY) + a.Y(i + 1, NY));
            } else {
                x = 0.25 * (a.X(i, j) + a.X(i + 1, j) + a.X(i, j + 1) + a.X(i + 1, j + 1));
                y = 0.25 * (a.Y(i, j) + a.Y(i + 1, j) + a.Y(i, j + 1) + a.Y(i + 1, j + 1));
            }
            a.XFL(i, j) = x;
            a.YFL(i, j) = y;
        }
    }
    for (int i = 1; i <= NX - 1; ++i) {
        for (int j = 1; j <= NY - 1; ++j) {
            const CellPointSlopes d = CellPointDerivatives(r, i, j);
            // The inverse Jacobian turns the slopes into derivatives of the indices by x and y. On
            // a rectangular grid with xxi = 2 and yet = 5, TRAFL is 0.1, GUXFL 0.5, EAYFL 0.2 and
            // the other two 0.
            const double jac = 1.0 / (d.xxi * d.yet - d.xet * d.yxi);
            a.TRAFL(i, j) = jac;
            a.GUXFL(i, j) = d.yet * jac;
            a.GUYFL(i, j) = -d.xet * jac;
            a.EAXFL(i, j) = -d.yxi * jac;
            a.EAYFL(i, j) = d.xxi * jac;
        }
    }
    FaceTables(r);
}

CellPointSlopes CellPointDerivatives(const MixRun& r, int i, int j)
{
    const MixArrays& a = r.a;
    // The divisor follows the clamped span: 1 at i = 1, 2 at i = 3. Each index needs at least two
    // cell points, or the span would be 0.
    const int im = std::max(1, i - 1);
    const int ip = std::min(r.NX - 1, i + 1);
    const int jm = std::max(1, j - 1);
    const int jp = std::min(r.NY - 1, j + 1);
    return {(a.XFL(ip, j) - a.XFL(im, j)) / std::abs(ip - im),
            (a.YFL(ip, j) - a.YFL(im, j)) / std::abs(ip - im),
            (a.XFL(i, jp) - a.XFL(i, jm)) / std::abs(jp - jm),
            (a.YFL(i, jp) - a.YFL(i, jm)) / std::abs(jp - jm)};
}

}  // namespace veks::mixsolve
