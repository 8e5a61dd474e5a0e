#pragma once

#include <string>

// Replaces a file as a whole: the text goes to a temporary file beside it, which is then
// renamed over the old one, so a failed write leaves the old file as it was.

namespace veks::engines {

// Throws OutputError naming the file when it cannot be written.
void ReplaceFile(const std::string& path, const std::string& text);

}  // namespace veks::engines
