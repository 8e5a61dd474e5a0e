#pragma once

#include <string>
#include <vector>

// Test support shared by the engines' tests: a result file Case.out read as head and blocks.

struct ResultFile {
    std::vector<std::string> head;
    struct Block {
        double time = 0.0;
        std::vector<std::string> lines;  // time line, caption, rows
    };
    std::vector<Block> blocks;
};
ResultFile ParseResult(const std::vector<std::string>& lines);

// Comma-separated fields of a line, stripped of blanks.
std::vector<std::string> Fields(const std::string& line);

// Value k (0: i, 1: j, 2: u, 3: v, 4: h, 5: zb, 6: dzb) of node (i, j) in a block of a grid
// nj nodes across.
double NodeValue(const ResultFile::Block& b, int nj, int i, int j, int k);
