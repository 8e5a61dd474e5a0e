#pragma once

#include "VectorRows.h"

// A step of a row loop's body, always inlined into it (a call in the loop would keep it from
// vectorising); VEKS_BED_LAMBDA is the same for a lambda.
#define VEKS_BED_INLINE [[gnu::always_inline]] inline
#define VEKS_BED_LAMBDA __attribute__((always_inline))
