#pragma once

#include "EngineCaseFolder.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace veks::mixsolve {
struct MixRun;
}

// A temporary installation folder Solver/<language>/mixsolve holding one mixsolve case: a
// straight channel grid made here, the shipped parameter template with chosen lines
// changed, a hydrograph and mixsolve.set with absolute paths. Runs the engine in-process.
struct ChannelSpec {
    int ni = 40;
    int nj = 11;
    double dx = 25.0;  // node spacing along the river [m]
    double dy = 4.0;   // node spacing across [m]
    double slope = 0.001;
    double n = 0.03;
    double q = 40.0;   // steady discharge [m3/s]
    // Optional extra bed elevation of node (i, j) [m].
    std::function<double(int, int)> bump;
    // Optional node flag of node (i, j) (0 not erodible); 1 everywhere without it.
    std::function<int(int, int)> flag;
    // Turns the grid about the origin by this many degrees.
    double turn = 0.0;
    // Optional plan position x, y of node (i, j) before the turn, in place of the straight
    // channel's; the bed still falls by the slope over (i - 1) dx.
    std::function<void(int, int, double&, double&)> place;
    std::string language = "en";
};

class MixCase : public EngineCaseFolder {
public:
    explicit MixCase(const ChannelSpec& spec = {});

    // Names the attached files (in the case folder) in mixsolve.set, in this order.
    void setAttached(const std::vector<std::string>& names) const;
    // Hydrograph rows of downstream level and inflow, interval between rows [s].
    void setHydrograph(const std::vector<std::pair<double, double>>& rows, double interval) const;
    // The downstream level of uniform flow of q [m3/s] at the last node row.
    double normalLevel(double q) const;
    double normalDepth(double q) const;

    int run(std::string* console = nullptr,
            const std::function<void(veks::mixsolve::MixRun&)>& hook = {}) const;
    // The case read and started in-process, for driving it pass by pass.
    std::unique_ptr<veks::mixsolve::MixRun> start() const;
    const ChannelSpec& spec() const { return m_spec; }

private:
    ChannelSpec m_spec;
};

// A grain file of three classes (0.5, 2 and 8 mm) on two sections at the ends of a straight
// channel of the given length and width [m].
std::string ThreeClassGrainFile(double length, double width);
