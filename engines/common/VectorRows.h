#pragma once

// Marks a row loop of an engine's time step that vectorises. It is built twice, for AVX2 and
// for the base instruction set, and the program takes the AVX2 build where the processor has
// it. Both give the same bits: the engines build without floating-point contraction, so neither
// uses a fused multiply-add, and every vector operation rounds as its scalar one does. The
// library that uses it builds with -fno-math-errno -fno-trapping-math (a square root stays
// one instruction, a select may compute both of its sides) and -fno-tree-sink
// -fno-thread-jumps (which keep a row's selects apart from the loop's control flow).
#define VEKS_ROW_KERNEL [[gnu::target_clones("avx2", "default")]]
