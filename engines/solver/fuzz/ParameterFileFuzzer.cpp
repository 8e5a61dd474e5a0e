// Case parameter files as the solver reads them, with the run checks.
#include "FuzzInput.h"
#include "InputError.h"
#include "ParameterReader.h"

#include <filesystem>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Files the input names are looked for in an empty folder.
    static const std::string workDir =
        (std::filesystem::temp_directory_path() / "veks_fuzz_empty").string();
    static const bool made = std::filesystem::create_directories(workDir) || true;
    (void)made;
    using namespace veks;
    engines::ItemReader file = FuzzInput::ReaderOf("Case.dat", data, size);
    solver::SolverParams p;
    std::ostringstream console;
    try {
        solver::ReadParameterFile(file, p, workDir, console);
        solver::CheckRunParameters(p, "Case.dat", console);
    } catch (const engines::InputError&) {
    }
    return 0;
}
