// Case parameter files (Case.dat) of mixsolve in the small fuzz case: read with the files they
// call for, then the start state is made; the time loop is left out, since a long run is no
// fault of the reader.
#include "EngineFuzzCase.h"
#include "EngineSettings.h"
#include "InputError.h"
#include "MixInput.h"
#include "MixStart.h"
#include "MixState.h"
#include "MixTexts.h"

#include <memory>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace veks;
    static EngineFuzzCase fuzzCase(VEKS_FUZZ_SEED_CASE);
    const std::string& folder = fuzzCase.prepare("Case.dat", data, size);
    std::ostringstream console;
    auto run = std::make_unique<mixsolve::MixRun>();
    try {
        const engines::EngineSettings files =
            engines::ReadEngineSettings(engines::ResolvePath(folder, "mixsolve.set"));
        const mixsolve::MixTexts texts = mixsolve::MixTexts::ForFolder(folder);
        std::optional<mixsolve::FlowRestart> restart =
            mixsolve::PrepareMixRun(*run, files, folder, texts, console);
        if (!restart)
            mixsolve::INITIAL(*run);
        mixsolve::READING_TEMP_FILES(*run, restart ? &*restart : nullptr);
    } catch (const engines::InputError&) {
    }
    return 0;
}
