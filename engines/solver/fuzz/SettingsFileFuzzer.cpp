// Engine settings files (VekSolver.set), read from a path and echoed.
#include "InputError.h"
#include "ItemReader.h"
#include "RunFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path =
        (std::filesystem::temp_directory_path()
         / ("veks_fuzz_settings_" + std::to_string(::getpid()) + ".set"))
            .string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        std::ostringstream console;
        veks::solver::EchoRunFiles(veks::solver::ReadSettingsFile(path), console);
    } catch (const veks::engines::InputError&) {
    }
    return 0;
}
