#include "Rounding.h"

#include <cmath>

namespace veks::engines {

long long NearestAway(double v)
{
    return std::llround(v);
}

long long NearestEven(double v)
{
    const double r = std::nearbyint(v);  // default rounding mode: ties to even
    return static_cast<long long>(r);
}

long long TruncateToward0(double v)
{
    return static_cast<long long>(std::trunc(v));
}

}  // namespace veks::engines
