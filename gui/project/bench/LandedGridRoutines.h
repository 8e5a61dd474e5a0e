#pragma once

#include "GridSpline.h"

#include <QString>

// Copies of the generator's routines as they were before they were made fast, kept for the
// benchmark's ratio and to check that the fast ones give the same results.
namespace Landed {

// The spline evaluated with its cubic's coefficients recomputed at every sample, and every
// sample of a segment measured against every row of it.
std::vector<SplinePoint> ResampleRowsOnSpline(const std::vector<SplinePoint>& controls,
                                              const std::vector<SplinePoint>& rows);

// Cells written with printf and read through a std::string copy.
QString FormatFixed(long double value, int width, int decimals);
bool ParseReal(const QString& text, double& value);
bool ParseInteger(const QString& text, int& value);

}  // namespace Landed
