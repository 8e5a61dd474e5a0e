#pragma once

#include "EngineSettings.h"

#include <iosfwd>
#include <string>

// The run files of one VekSolver run: names from the settings file VekSolver.set and the
// companion names derived from the result file. Owned by the program entry.

namespace veks::solver {

struct RunFiles {
    std::string case_title;   // line 1 up to its first blank, comma or slash
    std::string param_file;   // Case.dat
    std::string grid_file;    // calcdata.txt
    std::string hydro_file;   // HQ.dat
    std::string result_file;  // Case.out
    std::string log_file;     // Solver.log
    std::string full_file;    // Case.full.out
    std::string chk_file;     // Case.chk.out

    // Result, full-state and check-point names of a continued run (Case_c.out ...).
    void useContinuedNames();
};

// Reads the six values of the settings file; throws InputError naming the file.
RunFiles ReadSettingsFile(const std::string& path);

using engines::CompanionName;
using engines::ResolvePath;

// path with "_c" inserted before the extension of its file name (appended without one).
std::string ContinuedName(const std::string& path);

// The console echo of the file names.
void EchoRunFiles(const RunFiles& files, std::ostream& console);

}  // namespace veks::solver
