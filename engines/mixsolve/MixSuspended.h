#pragma once

// Suspended load of mixsolve: pick-up, settling and the depth-averaged concentration of every
// grain class, in equilibrium at the inlet and by an explicit budget inside the reach.

namespace veks::mixsolve {

struct MixRun;

// What the bed load of a class at a node hands on to its suspended load.
struct ClassShear {
    double us = 0.0;       // friction velocity [m/s]
    double tau = 0.0;      // Shields number of the class
    double supply = 0.0;   // fraction times exchange-layer and supply factors
    bool moving = false;   // the class moves as bed load here
};

// Settling velocity of grains of diameter d [m/s].
double SettlingVelocityOf(const MixRun& r, double d);
// Pick-up rate of the chosen formula [m/s], never negative.
double PickUpRate(const MixRun& r, const ClassShear& shear, double w0, double d);
// Settling over diffusion, held between its limits.
double LimitedBeta(double w0, double cdiffUs);
// Deposition rate of concentration c with the exponential profile of beta; expBeta is
// exp(-beta).
inline double Deposition(double w0, double beta, double c, double expBeta)
{
    return w0 * beta * c / (1.0 - expBeta);
}

// What the node loop takes for every node: the settling velocities W0 of the classes and the
// face diffusions DFE, DFN of the flow, whose rows are shared out among the threads of a
// region without a wait at the end.
void SettlingVelocities(MixRun& r);
void FaceDiffusions(MixRun& r);
// Pick-up of class k at node (i, j) within the node loop, with its BETA and EXPB, and the
// equilibrium concentration of the first columns.
void SuspendedOfClass(MixRun& r, int i, int j, int k, const ClassShear& shear);
// The new concentrations and fluxes of the wet interior nodes of row j (2 .. NY - 1) from
// their budgets, after the node loop has done the row; it reads the node loop's values of
// that row only.
void TransportedConcentrationsOfRow(MixRun& r, int j);
// Limit of the total concentration, edges and the concentrations kept for the next step, on
// the threads of the caller's team; the copy of the concentrations kept does not wait at its
// end.
void FinishSuspended(MixRun& r);
// The equilibrium field of the start.
void EquilibriumSuspended(MixRun& r);

}  // namespace veks::mixsolve
