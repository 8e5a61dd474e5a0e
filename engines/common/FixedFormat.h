#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Fixed-field writer for the engines' text files. A layout such as
//   (2(I5,","),4(E15.7,","),I15)
// is parsed once and then turns a list of values into lines. Edit descriptors: Iw, Fw.d,
// Ew.d (0.ddddE+ee), Aw (right-aligned, cut to w), A (as it stands), nX (blanks), literals in
// double or single quotes, k(...) groups and repeat counts (4E15.7). The line ends when a value
// field is reached and no value is left, or at the end of the layout; values left over start
// a new line from the last top-level group (from the start when there is none). A value too
// wide for its field fills it with asterisks.

namespace veks::engines {

using FieldValue = std::variant<long long, double, std::string>;

class FixedFormat {
public:
    // Throws std::invalid_argument for a malformed layout.
    explicit FixedFormat(std::string_view layout);
    ~FixedFormat();
    FixedFormat(FixedFormat&&) noexcept;
    FixedFormat& operator=(FixedFormat&&) noexcept;

    // The lines (without line ends) that the values fill.
    std::vector<std::string> lines(const std::vector<FieldValue>& values) const;
    // The lines joined into one text, each ended by CR LF.
    std::string text(const std::vector<FieldValue>& values) const;

    struct Node;

private:
    std::unique_ptr<Node> m_root;
    std::size_t m_reversion = 0;  // index in m_root's children where reversion starts
};

// Single edit descriptors.
std::string FormatInteger(long long v, int w);           // Iw
std::string FormatFixed(double v, int w, int d);         // Fw.d
std::string FormatExponent(double v, int w, int d);      // Ew.d
std::string FormatText(std::string_view s, int w);       // Aw

// Iw and Ew.d appended to out, as FormatInteger and FormatExponent write them, without a
// string per number: for the large tables of the result files.
void AppendInteger(std::string& out, long long v, int w);
void AppendExponent(std::string& out, double v, int w, int d);

}  // namespace veks::engines
