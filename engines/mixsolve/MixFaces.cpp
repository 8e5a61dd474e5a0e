/*
 * Builds the coefficients that other passes read at the sides between nodes and at the cell
 * points. Each side gets the mean metrics of its two end points, then their products, differences
 * and lengths, kept in XIF for sides along i and ETF for sides along j. The bed change takes its
 * side fluxes and node spacing from these two tables, the curvature pass its lengths and friction
 * from CDS, CDB and FRC. The side tables rest on grid geometry alone, while the friction factors
 * follow RDY and CMN and go stale when either changes.
 */
#include "MixFaces.h"

#include "MixGrid.h"
#include "MixMomentum.h"
#include "MixState.h"

#include <algorithm>
#include <cmath>

namespace veks::mixsolve {

namespace {

// The products of the face's metric coefficients.
void CompleteFace(FaceCoefficients& f)
{
    f.own = f.mx * f.mx + f.my * f.my;
    f.cross = f.mx * f.ox + f.my * f.oy;
    // Expanding (mx*U + my*V)^2 / jf gives sUU*U^2 + sUV*U*V + sVV*V^2, hence the 2 in sUV; the
    // names ending in x expand (mx*U + my*V) * (ox*U + oy*V) / jf likewise. The five means must be
    // set first, with jf nonzero.
    f.sUU = f.mx * f.mx / f.jf;
    f.sVV = f.my * f.my / f.jf;
    f.sUV = 2.0 * f.mx * f.my / f.jf;
    f.sUUx = f.mx * f.ox / f.jf;
    f.sVVx = f.my * f.oy / f.jf;
    f.sUVx = (f.mx * f.oy + f.my * f.ox) / f.jf;
}

// The face between nodes (i, j) and (i + 1, j), between cell points (i, j - 1) and (i, j).
FaceCoefficients XiFace(const MixArrays& a, int i, int j)
{
    const int jm = j - 1;
    auto mean = [&](const Array2& f) { return 0.5 * (f(i, j) + f(i, jm)); };
    // Mean of the four cell points around node (k, j). With i = 1 or j = 1 it reads index 0, so
    // the metric arrays need values there too.
    auto node4 = [&](const Array2& f, int k) {
        return 0.25 * (f(k, j) + f(k - 1, j) + f(k, jm) + f(k - 1, jm));
    };
    FaceCoefficients f;
    f.mx = mean(a.GUXFL);
    f.my = mean(a.GUYFL);
    f.ox = mean(a.EAXFL);
    f.oy = mean(a.EAYFL);
    f.jf = mean(a.TRAFL);
    CompleteFace(f);
    f.dxAcross = a.GUXFL(i, j) - a.GUXFL(i, jm);
    f.dxNodes = node4(a.GUXFL, i + 1) - node4(a.GUXFL, i);
    f.dyAcross = a.GUYFL(i, j) - a.GUYFL(i, jm);
    f.dyNodes = node4(a.GUYFL, i + 1) - node4(a.GUYFL, i);
    f.nodes = NodeDistance(a, i, j, i + 1, j);
    f.points = Distance(a.XFL(i, jm), a.YFL(i, jm), a.XFL(i, j), a.YFL(i, j));
    return f;
}

// The face between nodes (i, j) and (i, j + 1), between cell points (i - 1, j) and (i, j).
FaceCoefficients EtaFace(const MixArrays& a, int i, int j)
{
    const int im = i - 1;
    auto mean = [&](const Array2& f) { return 0.5 * (f(i, j) + f(im, j)); };
    auto node4 = [&](const Array2& f, int l) {
        return 0.25 * (f(i, l) + f(im, l) + f(i, l - 1) + f(im, l - 1));
    };
    FaceCoefficients f;
    // The metric pairs swap roles against XiFace: EAXFL and EAYFL now belong to the side's own
    // direction, so CompleteFace serves both kinds.
    f.mx = mean(a.EAXFL);
    f.my = mean(a.EAYFL);
    f.ox = mean(a.GUXFL);
    f.oy = mean(a.GUYFL);
    f.jf = mean(a.TRAFL);
    CompleteFace(f);
    f.dxAcross = a.EAXFL(i, j) - a.EAXFL(im, j);
    f.dxNodes = node4(a.EAXFL, j + 1) - node4(a.EAXFL, j);
    f.dyAcross = a.EAYFL(i, j) - a.EAYFL(im, j);
    f.dyNodes = node4(a.EAYFL, j + 1) - node4(a.EAYFL, j);
    f.nodes = NodeDistance(a, i, j, i, j + 1);
    f.points = Distance(a.XFL(im, j), a.YFL(im, j), a.XFL(i, j), a.YFL(i, j));
    return f;
}

}  // namespace

void FaceTables(MixRun& r)
{
    MixArrays& a = r.a;
    const int NX = r.NX;
    const int NY = r.NY;
    for (int j = 1; j <= NY; ++j) {
        for (int i = 1; i <= NX - 1; ++i) {
            a.XIF.set(i, j, XiFace(a, i, j));
        }
    }
    for (int j = 1; j <= NY - 1; ++j) {
        for (int i = 1; i <= NX; ++i) {
            a.ETF.set(i, j, EtaFace(a, i, j));
        }
    }
    for (int j = 1; j <= NY - 1; ++j) {
        for (int i = 1; i <= NX - 1; ++i) {
            // (FRAMEC, FRAMES) is the unit vector at right angles to (EAXFL, EAYFL): metrics -3
            // and 4 have length 5 and give 0.8 and 0.6.
            const double length = std::hypot(a.EAXFL(i, j), a.EAYFL(i, j));
            a.FRAMEC(i, j) = a.EAYFL(i, j) / length;
            a.FRAMES(i, j) = -a.EAXFL(i, j) / length;
            const CellPointSlopes d = CellPointDerivatives(r, i, j);
            a.DXXI(i, j) = d.xxi;
            a.DYXI(i, j) = d.yxi;
            a.DXET(i, j) = d.xet;
            a.DYET(i, j) = d.yet;
        }
    }
    for (int j = 2; j <= NY - 2; ++j) {
        for (int i = 2; i <= NX - 2; ++i) {
            // Half the span between the neighbouring points, matching the half differences of
            // velocity that InteriorCell divides by CDS.
            const double dx = (a.XFL(i + 1, j) - a.XFL(i - 1, j)) / 2.0;
            const double dy = (a.YFL(i + 1, j) - a.YFL(i - 1, j)) / 2.0;
            a.CDS(i, j) = std::sqrt(dx * dx + dy * dy);
            const int bank = j <= r.JC ? 1 : NY;
            const double d1 = Distance(0.5 * (a.X(i, j) + a.X(i, j + 1)),
                                       0.5 * (a.Y(i, j) + a.Y(i, j + 1)), a.X(i, bank),
                                       a.Y(i, bank));
            const double d2 = Distance(0.5 * (a.X(i + 1, j) + a.X(i + 1, j + 1)),
                                       0.5 * (a.Y(i + 1, j) + a.Y(i + 1, j + 1)),
                                       a.X(i + 1, bank), a.Y(i + 1, bank));
            // A sum, not a mean: InteriorCell halves it. Distances 3 and 5 store 8, which counts
            // there as 4 from the bank.
            a.CDB(i, j) = d1 + d2;
        }
    }
}

// Shares rows among the caller's team and does not wait at the end, so a barrier must come before
// a thread reads rows that another one fills.
void FrictionFactors(MixRun& r)
{
    MixArrays& a = r.a;
    const int NX = r.NX;
    const int NY = r.NY;
#pragma omp for schedule(static) nowait
    for (int j = 1; j <= NY - 1; ++j) {
        for (int i = 1; i <= NX - 1; ++i) {
            // The last column has no next one and averages with itself.
            const int ip = std::min(i + 1, NX - 1);
            const double depth = 0.5 * (a.RDY(ip, j) + a.RDY(i, j));
            const double nc =
                0.25 * (a.CMN(i, j) + a.CMN(ip, j) + a.CMN(i, j + 1) + a.CMN(ip, j + 1));
            a.FRC(i, j) = FrictionFactor(depth, nc);
            // These bounds keep i - 1 and j - 1 at 1 or more; entries outside them keep their
            // former values.
            if (j >= 2 && i >= 2 && i <= NX - 2) {
                const double rbar = 0.25 * (a.RDY(i, j) + a.RDY(i + 1, j) + a.RDY(i, j - 1)
                                            + a.RDY(i + 1, j - 1));
                a.FRU(i, j) = FrictionFactor(rbar, 0.5 * (a.CMN(i, j) + a.CMN(i + 1, j)));
            }
            if (j >= 2 && j <= NY - 2 && i >= 2) {
                const double rbar = 0.25 * (a.RDY(i, j) + a.RDY(i, j + 1) + a.RDY(i - 1, j)
                                            + a.RDY(i - 1, j + 1));
                a.FRV(i, j) = FrictionFactor(rbar, 0.5 * (a.CMN(i, j) + a.CMN(i, j + 1)));
            }
        }
    }
}

}  // namespace veks::mixsolve
