/*
 * Reads plain decimal numbers in two steps: a scan checks the form of the whole text, then
 * std::from_chars converts it without regard to locale. When either step refuses, the result is
 * empty.
 */
#include "PlainNumber.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Returns the index of the first non-digit, or the text's size. A result equal to i means there
// was no digit, which the callers test for.
std::size_t skipDigits(std::string_view text, std::size_t i)
{
    while (i < text.size() && isDigit(text[i]))
        ++i;
    return i;
}

// True when text is [-] digits [. digits] [(e|E) [+|-] digits] with a digit in the mantissa.
bool isPlainReal(std::string_view text)
{
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    const std::size_t integer = skipDigits(text, i);
    std::size_t digits = integer - i;
    i = integer;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fraction = skipDigits(text, i + 1);
        // Takes off the point itself: in "12.5" i is 2 and fraction is 4, which adds 4 - 2 - 1 = 1
        // digit to the two before. So "5." and ".5" pass while "." has no digits and fails.
        digits += fraction - i - 1;
        i = fraction;
    }
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const std::size_t exponent = skipDigits(text, i);
        // An exponent mark needs digits after it: "2E" and "2E+" are refused.
        if (exponent == i)
            return false;
        i = exponent;
    }
    return i == text.size();
}

}  // namespace

std::optional<double> ReadPlainReal(std::string_view text)
{
    // Long mantissas and the edges of the range are left to the general reader.
    if (text.size() > 40 || !isPlainReal(text))
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value,
                                              std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    // Zero is let through by name because it lies below min(), the smallest normal positive
    // double; subnormal values are refused.
    const double size = std::fabs(value);
    if (size != 0.0 && !(size >= std::numeric_limits<double>::min() &&
                         size <= std::numeric_limits<double>::max()))
        return std::nullopt;
    return value;
}

std::optional<int> ReadPlainInteger(std::string_view text)
{
    const std::size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
    // Refuses "" and "-", where nothing follows the optional sign, and text with anything but
    // digits after it.
    if (text.size() == sign || skipDigits(text, sign) != text.size())
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits alone do not ensure a fit: "2147483648" passes the scan but overflows a 32-bit int
    // and is refused here.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}
