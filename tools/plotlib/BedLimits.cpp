#include "BedLimits.h"

#include "Rounding.h"

namespace veks::plot {

namespace {

float Hundredths(float v)
{
    return static_cast<float>(veks::engines::NearestAway(v * 100.0f)) / 100.0f;
}

}  // namespace

void BedLimits::endLine()
{
    lower = Hundredths(lower);
    upper = Hundredths(upper);
}

}  // namespace veks::plot
