#pragma once

#include <optional>
#include <string_view>

// Fast readers of the numbers that result and plot files hold by the million, on the bytes
// and without locale: an optional "-", digits with an optional point, an optional exponent
// ("1.5", "-.5", "2E-3", "1.0e+02"); an integer is an optional "-" and digits. They give no
// value for any other text (a plus sign, blanks, "inf") and for a real outside the normal
// range or an integer outside int: those a caller hands to its general reader, so that every
// text reads as the general reader reads it.
std::optional<double> ReadPlainReal(std::string_view text);
std::optional<int> ReadPlainInteger(std::string_view text);
