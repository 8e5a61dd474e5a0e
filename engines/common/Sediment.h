#pragma once

// Sediment relations that every engine shares; gravity and the fluid's viscosity come from the
// engine, so that each keeps its own constants.

namespace veks::engines {

// Critical Shields number by Iwagaki's diameter bands: d grain diameter [m], s specific
// gravity, g gravity [m/s2].
double CriticalShields(double d, double s, double g);

// Settling velocity by Rubey [m/s]: d grain diameter [m], s specific gravity, g gravity
// [m/s2], rubeyA = 36 nu^2 [m4/s2] of the fluid's kinematic viscosity nu.
double SettlingVelocity(double d, double s, double g, double rubeyA);

}  // namespace veks::engines
