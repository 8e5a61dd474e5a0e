#pragma once

#include "ItemReader.h"

#include <string>
#include <vector>

// The result file Case.out as the plot programs read it: the head (threshold depth, node
// counts, node table) and, block by block, the time, depth and bed of every node. Arrays are
// nx x ny, node (i, j) (from 1) at at(i, j). A last block cut short (a run still writing)
// ends the blocks like the end of the file.

namespace veks::plot {

class PlotResult {
public:
    // Throws InputError naming the file when it cannot be opened.
    explicit PlotResult(const std::string& path);

    // Reads the head from the start of the file; throws InputError naming file and line.
    void readHead();
    // Goes back to the start and passes over the head again.
    void skipHead();
    // Reads the next block; false at the end of the file or of a block cut short.
    bool nextBlock();

    std::size_t at(int i, int j) const
    {
        return static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * nx;
    }

    const std::string& path() const { return m_reader.name(); }

    float hst = 0.0f;   // threshold depth [m]
    int nx = 0;         // nodes along the river (i)
    int ny = 0;         // nodes across (j)
    std::vector<float> x, y, z0;  // node table [m]; z0 the original bed
    float time = 0.0f;  // time of the block in memory [s]
    std::vector<float> h, zb;     // depth and bed of the block in memory [m]

private:
    void readCounts();
    // A value of the file as a float; throws InputError naming file and line past +-1e15.
    float value(double v) const;
    float value(const veks::engines::Item& item) const;

    veks::engines::ItemReader m_reader;
};

}  // namespace veks::plot
