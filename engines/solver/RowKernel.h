#pragma once

#include "VectorRows.h"

namespace veks::solver {

// Where a node or face lies on its grid line: the first, an inner one, the last. The first and
// last take one-sided values and are computed apart from the inner ones of a row loop.
enum Side { kFirst, kInner, kLast };

}  // namespace veks::solver
