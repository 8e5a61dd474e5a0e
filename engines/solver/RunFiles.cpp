/*
 * Holds the file names of a run, from the settings file to the console echo. ReadSettingsFile
 * takes the given names and derives the full-state and check-point names from the result name;
 * useContinuedNames later renames those three outputs for a continued run.
 */
#include "RunFiles.h"

#include <ostream>

namespace veks::solver {

std::string ContinuedName(const std::string& path)
{
    const std::size_t dot = engines::ExtensionDot(path);
    // "Case.out" becomes "Case_c.out", and "Case" becomes "Case_c".
    if (dot == std::string::npos)
        return path + "_c";
    return path.substr(0, dot) + "_c" + path.substr(dot);
}

void RunFiles::useContinuedNames()
{
    // The result name must change first, as the other two are built from it. A second call would
    // insert "_c" again, which is why the driver passes icont 0 to EmptyRunOutputs after renaming.
    result_file = ContinuedName(result_file);
    full_file = CompanionName(result_file, "full");
    chk_file = CompanionName(result_file, "chk");
}

RunFiles ReadSettingsFile(const std::string& path)
{
    const engines::EngineSettings settings = engines::ReadEngineSettings(path);
    RunFiles files;
    files.case_title = settings.title;
    files.param_file = settings.paramFile;
    files.grid_file = settings.gridFile;
    files.hydro_file = settings.hydroFile;
    files.result_file = settings.resultFile;
    files.log_file = settings.logFile;
    files.full_file = CompanionName(files.result_file, "full");
    files.chk_file = CompanionName(files.result_file, "chk");
    return files;
}

void EchoRunFiles(const RunFiles& files, std::ostream& console)
{
    // 40 bytes of the title, never ending inside a multi-byte character, padded with blanks.
    std::string title = files.case_title;
    if (title.size() > 40) {
        std::size_t cut = 40;
        // title[cut] is the first byte dropped; a UTF-8 continuation byte there means the cut
        // splits a character. For a three-byte character at bytes 39 to 41, cut moves back to 39.
        while (cut > 0 && (static_cast<unsigned char>(title[cut]) & 0xC0) == 0x80)
            --cut;
        title.resize(cut);
    }
    title.resize(40, ' ');
    console << title << '\n';
    console << "parameter file name  :" << files.param_file << '\n';
    console << "mesh data file name  :" << files.grid_file << '\n';
    console << "hydro data file name :" << files.hydro_file << '\n';
    console << "output file name (1) :" << files.result_file << '\n';
    console << "output file name (2) :" << files.full_file << '\n';
    console << "output file name (3) :" << files.chk_file << '\n';
    console << '\n';
}

}  // namespace veks::solver
