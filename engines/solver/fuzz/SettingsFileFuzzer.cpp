// Engine settings files (VekSolver.set), read from a path and echoed.
#include "FuzzInput.h"
#include "InputError.h"
#include "RunFiles.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzInput::WriteFile("VekSolver.set", data, size);
    try {
        std::ostringstream console;
        veks::solver::EchoRunFiles(veks::solver::ReadSettingsFile(path), console);
    } catch (const veks::engines::InputError&) {
    }
    return 0;
}
