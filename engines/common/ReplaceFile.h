#pragma once

#include <string>
#include <utility>
#include <vector>

// Replaces a file as a whole through the writer family (DurableFile.h): the text goes to a
// temporary file beside it, which is synced and then renamed over the old one, so a failed
// write leaves the old file as it was and a link standing there is replaced, not followed.

namespace veks::engines {

// Throws OutputError naming the file when it cannot be written.
void ReplaceFile(const std::string& path, const std::string& text);

// Replaces several files as a set: every text is written to its temporary file first, and
// only then are they renamed, so a failed write leaves all the old files as they were. A
// target that stands as anything but a file is refused before anything is written. A kill
// between the renames can still tear the set: its readers check that it belongs together.
void ReplaceFiles(const std::vector<std::pair<std::string, std::string>>& files);

}  // namespace veks::engines
