#pragma once

// Marks a row loop of the step that vectorises. It is built for AVX2 and for the base
// instruction set, and the program takes the AVX2 build where the processor has it. Both give
// the same bits: the engine builds without floating-point contraction, so neither uses a fused
// multiply-add, and every vector operation rounds as its scalar one does.
#define VEKS_BED_ROW_KERNEL [[gnu::target_clones("avx2", "default")]]

// A step of a row loop's body, always inlined into it (a call in the loop would keep it from
// vectorising); VEKS_BED_LAMBDA is the same for a lambda.
#define VEKS_BED_INLINE [[gnu::always_inline]] inline
#define VEKS_BED_LAMBDA __attribute__((always_inline))
