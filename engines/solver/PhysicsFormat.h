#pragma once

#include <string>

// Fixed fields of the abort messages that the physics steps write to the console and the log.

namespace veks::solver::physics {

// Iw: integer right-aligned in w columns.
std::string FormatI(long value, int w);
// Fw.d: fixed point, d decimals, right-aligned in w columns; asterisks when it does not fit.
std::string FormatF(double value, int w, int d);
// Ew.d: 0.ddddE+ee right-aligned in w columns; asterisks when it does not fit.
std::string FormatE(double value, int w, int d);

}  // namespace veks::solver::physics
