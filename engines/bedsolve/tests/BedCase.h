#pragma once

#include "EngineCaseFolder.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// A temporary engine folder holding one bedsolve case: a straight or bumpy channel grid made
// here, the shipped parameter template with chosen lines changed, a hydrograph and
// bedsolve.set. Runs the engine in-process.
struct ChannelSpec {
    int ni = 40;
    int nj = 11;
    double dx = 25.0;     // node spacing along the river [m]
    double dy = 4.0;      // node spacing across [m]
    double slope = 0.001;
    double n = 0.03;
    // Optional extra bed elevation of node (i, j) [m], and its erodible flag.
    std::function<double(int, int)> bump;
    std::function<int(int, int)> flag;
    // Turns the grid about the origin by this many degrees.
    double turn = 0.0;
    // Places node (i, j) in plan instead of the straight channel.
    std::function<void(int, int, double&, double&)> place;
    // Distance along the river of node line i [m], which the bed falls along; (i - 1) dx when
    // empty.
    std::function<double(int)> station;
};

class BedCase : public EngineCaseFolder {
public:
    explicit BedCase(const ChannelSpec& spec = {});

    // Hydrograph rows of downstream level and inflow, interval between rows [s].
    void setHydrograph(const std::vector<std::pair<double, double>>& rows, int interval) const;
    // The downstream level of uniform flow of q [m3/s] over the channel's last cell row.
    double normalLevel(double q) const;
    double normalDepth(double q) const;

    int run(std::string* console = nullptr) const;

    const ChannelSpec& spec() const { return m_spec; }

private:
    ChannelSpec m_spec;
};

// Value k (0: i, 1: j, 2: u, 3: v, 4: h, 5: zb, 6: dzb) of node (i, j) in a block.
double At(const ResultFile::Block& b, int nj, int i, int j, int k);
