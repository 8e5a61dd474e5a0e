#pragma once

#include "SolverState.h"

#include <functional>
#include <sstream>

// A small channel for the physics tests: grid, metrics, parameters and one hydrograph row,
// with a time step in the order of the run driver.

namespace veks::solver::test {

struct Channel {
    SolverState s;
    SolverParams p;
    Hydrograph hq;
    std::ostringstream console;
    std::ostringstream log;
    SolverIo io{console, log};

    // Straight rectangular channel: node spacing dx along the river (x), dy across (y), bed
    // falling by slope along x from z0 at the inflow; uniform roughness n, every cell erodible.
    Channel(int mx, int ny, double dx, double dy, double slope, double n, double z0 = 10.0);
    Channel(const Channel&) = delete;  // io refers to the streams of this object
    Channel& operator=(const Channel&) = delete;

    // Nodes placed by place(i, j, x, y), bed z(x, y); metrics and cell values rebuilt.
    void reshape(const std::function<void(int, int, double&, double&)>& place,
                 const std::function<double(double, double)>& bed);

    // Recomputes the cell bed (zb, zb0) from the node bed z.
    void cellBed();
    // Grid metrics of the solver.
    void metrics();
    // Node velocities and discharges from the face values.
    void nodeVelocities();
    // Constant hydrograph: level H [m] and discharge Q [m3/s], nstep steps per row.
    void constantHydrograph(double H, double Q, int nstep = 100000);
    // Secondary flow, bed load (Ashida-Michiue) and suspended load of 0.3 mm sand, all on from
    // the first step.
    void sandBedWithSecondaryFlow();
    // Flat water level H in every cell (depth 0 where the bed is higher), no discharge.
    void still(double H);
    // Depth hd everywhere, unit discharge q on every xi-face, face velocities from them.
    void uniform(double hd, double q);
    // One time step as the run driver makes it; bed steps when bed is set.
    void step(bool bed = false);
    void run(int steps, bool bed = false);

    // Volume flux through the xi-faces of node line i [m3/s].
    double sectionDischarge(int i) const;
    // Water volume of the interior cells i = 2..mx-2 [m3].
    double interiorVolume() const;
};

}  // namespace veks::solver::test
