#pragma once

#include <string>
#include <vector>

// The settings file that VekS writes for an engine run (<engine>.set in the engine's folder):
// a title line, the quoted paths of the case's parameter file, the grid, the hydrograph, the
// result file and the log, then one path per attached file. Shared by every engine.

namespace veks::engines {

struct EngineSettings {
    std::string title;       // line 1 up to its first blank, comma or slash
    std::string paramFile;   // Case.dat
    std::string gridFile;    // calcdata.txt
    std::string hydroFile;   // HQ.dat
    std::string resultFile;  // Case.out
    std::string logFile;     // Solver.log
    std::vector<std::string> attached;  // lines 7 on
};

// Reads the settings file; throws InputError naming the file and line when it cannot be
// read or one of the five paths is missing.
EngineSettings ReadEngineSettings(const std::string& path);

// path with word inserted before the extension of its file name: "dir.v/Case.out" and
// "full" give "dir.v/Case.full.out"; a name without an extension gets "." + word appended.
std::string CompanionName(const std::string& path, const std::string& word);

// Position of the dot that starts the extension of the file name, or npos. A dot in a
// folder name or at the start of the name (a hidden file) does not count.
std::size_t ExtensionDot(const std::string& path);

// A file named in an input file: relative names are taken from the working folder.
std::string ResolvePath(const std::string& workDir, const std::string& name);

}  // namespace veks::engines
