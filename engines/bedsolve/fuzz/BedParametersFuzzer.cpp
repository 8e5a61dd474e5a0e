// Case parameter files (Case.dat) of bedsolve in the small fuzz case: read with the files they
// call for and the start state made; the time loop is left out, since a long run is no fault
// of the reader.
#include "BedLoadRun.h"
#include "EngineFuzzCase.h"
#include "EngineSettings.h"
#include "InputError.h"

#include <memory>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace veks;
    static EngineFuzzCase fuzzCase(VEKS_FUZZ_SEED_CASE);
    const std::string& folder = fuzzCase.prepare("Case.dat", data, size);
    std::ostringstream log, console;
    auto run = std::make_unique<bedsolve::BedLoadRunData>();
    try {
        const engines::EngineSettings files =
            engines::ReadEngineSettings(engines::ResolvePath(folder, "bedsolve.set"));
        bedsolve::PrepareBedLoadRun(*run, files, folder, log, console);
    } catch (const engines::InputError&) {
    }
    return 0;
}
