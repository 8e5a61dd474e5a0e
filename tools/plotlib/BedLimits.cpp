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

void BedLimits::cover(float level, float margin)
{
    // Rounding must not put the level outside again (a margin under half a hundredth).
    if (level > upper) {
        upper = Hundredths(level + margin);
        if (upper < level)
            upper += 0.01f;
    }
    if (level < lower) {
        lower = Hundredths(level - 0.1f * margin);
        if (lower > level)
            lower -= 0.01f;
    }
}

}  // namespace veks::plot
