/*
 * Turns numbers into their shortest text and chains them, each after one blank, into a line that
 * FreeLine holds.
 */
#include "FreeFormat.h"

#include <charconv>
#include <cmath>

namespace veks::engines {

std::string FreeReal(double v)
{
    if (std::isnan(v))
        return "NaN";
    // Handled before to_chars, whose "inf" would get ".0" appended below.
    if (std::isinf(v))
        return v < 0 ? "-Infinity" : "Infinity";
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, ec == std::errc() ? end : buf);
    // 5.0 comes out as "5" and becomes "5.0"; 1e+20 already shows an exponent and stays.
    if (s.find_first_of(".e") == std::string::npos)
        s += ".0";
    return s;
}

std::string FreeInt(long long v)
{
    return std::to_string(v);
}

FreeLine& FreeLine::real(double v)
{
    m_line += ' ';
    m_line += FreeReal(v);
    return *this;
}

FreeLine& FreeLine::integer(long long v)
{
    m_line += ' ';
    m_line += FreeInt(v);
    return *this;
}

FreeLine& FreeLine::text(std::string_view s)
{
    m_line += ' ';
    m_line += s;
    return *this;
}

}  // namespace veks::engines
