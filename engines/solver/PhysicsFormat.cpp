/*
 * Turns numbers into right-aligned text fields of a given width. Each formatter builds its digits
 * and passes them to Fit, which pads on the left or fills the field with asterisks. The two
 * floating-point formatters first let NonFinite answer for NaN and infinities, so the digit code
 * sees finite values.
 */
#include "PhysicsFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace veks::solver::physics {

namespace {

// w must not be negative, because it is cast to an unsigned count. "12345" in w = 4 gives "****".
std::string Fit(const std::string& text, int w)
{
    if (static_cast<int>(text.size()) > w)
        return std::string(static_cast<std::size_t>(w), '*');
    return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + text;
}

// Non-finite values print as words so that a log line shows what went wrong.
bool NonFinite(double value, int w, std::string& out)
{
    if (std::isfinite(value))
        return false;
    out = Fit(std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity"), w);
    return true;
}

}  // namespace

std::string FormatI(long value, int w)
{
    return Fit(std::to_string(value), w);
}

std::string FormatF(double value, int w, int d)
{
    std::string out;
    if (NonFinite(value, w, out))
        return out;
    // The largest double has 309 digits before the point, so 512 bytes leave room for a sign and
    // about 200 decimals.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", d, value);
    return Fit(buf, w);
}

std::string FormatE(double value, int w, int d)
{
    std::string out;
    if (NonFinite(value, w, out))
        return out;
    std::string digits(static_cast<std::size_t>(d), '0');
    int exponent = 0;
    if (value != 0.0) {
        // 1.23E+03 becomes 0.123E+04.
        char buf[64];
        // d must be at least 1. One digit stands before the point, hence d - 1 after it; moving
        // the point left raises the exponent by one.
        std::snprintf(buf, sizeof buf, "%.*E", d - 1, std::fabs(value));
        const std::string text = buf;
        const std::size_t e = text.find('E');
        digits.clear();
        for (std::size_t k = 0; k < e; ++k)
            if (text[k] != '.')
                digits += text[k];
        exponent = std::atoi(text.c_str() + e + 1) + 1;
    }
    char ex[16];
    // A three-digit exponent drops the letter E to keep the width: 121 prints as "+121", 4 as
    // "E+04".
    if (std::abs(exponent) > 99)
        std::snprintf(ex, sizeof ex, "%+04d", exponent);
    else
        std::snprintf(ex, sizeof ex, "E%+03d", exponent);
    return Fit(std::string(value < 0 ? "-" : "") + "0." + digits + ex, w);
}

}  // namespace veks::solver::physics
