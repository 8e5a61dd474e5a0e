#pragma once

#include <string>
#include <string_view>

// Text fields of the engines' fixed layouts padded by display width: a wide character
// (CJK, full-width forms) counts two columns, as its two Shift_JIS bytes did, so captions in
// UTF-8 line up with the numbers below them.

namespace veks::engines {

// Columns that the UTF-8 text takes on a terminal.
int DisplayWidth(std::string_view utf8);
// The text right-aligned in w columns (left as it stands when it is wider).
std::string FormatDisplayText(std::string_view utf8, int w);

}  // namespace veks::engines
