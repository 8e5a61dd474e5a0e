#pragma once

#include <string>
#include <string_view>

// Free-format output of the engines: numbers in their shortest form that reads back to the
// same value (reals always with a point or an exponent), separated by one blank.

namespace veks::engines {

std::string FreeReal(double v);
std::string FreeInt(long long v);

// Builds a free-format line: text, then " " + value for each value added.
class FreeLine {
public:
    explicit FreeLine(std::string_view text = {}) : m_line(text) {}
    FreeLine& real(double v);
    FreeLine& integer(long long v);
    FreeLine& text(std::string_view s);
    const std::string& str() const { return m_line; }

private:
    std::string m_line;
};

}  // namespace veks::engines
