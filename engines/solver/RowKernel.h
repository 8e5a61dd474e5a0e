#pragma once

// Marks a row loop of the time step that vectorises. It is built twice, for AVX2 and for the
// base instruction set, and the program takes the AVX2 build where the processor has it. Both
// give the same bits: the engines build without floating-point contraction, so neither uses a
// fused multiply-add, and every vector operation rounds as its scalar one does.
#define VEKS_ROW_KERNEL [[gnu::target_clones("avx2", "default")]]

namespace veks::solver {

// Where a node or face lies on its grid line: the first, an inner one, the last. The first and
// last take one-sided values and are computed apart from the inner ones of a row loop.
enum Side { kFirst, kInner, kLast };

}  // namespace veks::solver
