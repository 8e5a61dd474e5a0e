#pragma once

// Grid and field preparation of mixsolve: the per-cell fields from the node grid, the ends of
// the channel, the computation's own datum, and the grid metrics of the start routines.

namespace veks::mixsolve {

class Array2;
struct MixArrays;
struct MixRun;

// Cells, slope, end rows, datum and the uniform-sand fields, from the node arrays.
void PrepareMixGrid(MixRun& r);
// Node spacings along i and j.
void G11G22(MixRun& r);
// Cell points and the metric coefficients of the curvilinear transformation.
void TRAGUEA(MixRun& r);

// Derivatives of the cell-point coordinates along both indices at cell point (i, j): central
// inside the grid, one-sided at its edges.
struct CellPointSlopes {
    double xxi, yxi, xet, yet;
};
CellPointSlopes CellPointDerivatives(const MixRun& r, int i, int j);

// End rows (from their inner neighbours, rows 2..NY-1) and then the bank columns of a cell
// field, as the attached-file fields are completed.
void CopyEndsAndBanks(const MixRun& r, Array2& field);
void CopyBanks(const MixRun& r, Array2& field);

// Plan distance of two points, and of nodes (i1, j1) and (i2, j2).
double Distance(double x1, double y1, double x2, double y2);
double NodeDistance(const MixArrays& a, int i1, int j1, int i2, int j2);

}  // namespace veks::mixsolve
