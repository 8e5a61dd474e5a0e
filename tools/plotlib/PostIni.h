#pragma once

#include <string>
#include <utility>
#include <vector>

// The hand-off file Post.ini that VekS writes into the tool folder, as the plot programs
// read it: the result-file path of line 3 and, from line 4 on, pairs (number, km) while
// lines read as such. Also the file-name helpers the plot tools share.

namespace veks::plot {

struct PostIni {
    std::string resultPath;
    std::vector<std::pair<int, float>> km;
};

// The file of that name in the folder, matched without regard to letter case; empty when
// there is none.
std::string FindFileNoCase(const std::string& folder, const std::string& name);

// Line 3 with surrounding blanks and, when present, its double quotes removed. Throws
// InputError naming the file when it cannot be read or has fewer than three lines.
PostIni ReadPostIni(const std::string& path, bool withKmTable);

// The folder part of a stored path (up to and including its last "/" or "\"), empty
// without one.
std::string FolderOfStoredPath(const std::string& path);

}  // namespace veks::plot
