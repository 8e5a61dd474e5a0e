// One input file of a small mixed-sand case with a hot start (VEKS_FUZZ_FILE: the grid, the
// hydrograph, the section data, the grain classes, Flow.prn or Sediment.prn), run for its two
// passes with output, restart files and the bed step.
#include "EngineFuzzCase.h"
#include "MixState.h"
#include "MixsolveMain.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static EngineFuzzCase fuzzCase(VEKS_FUZZ_SEED_CASE);
    const std::string& folder = fuzzCase.prepare(VEKS_FUZZ_FILE, data, size);
    std::ostringstream console;
    // No operator is asked, whatever stdin is.
    veks::mixsolve::MixsolveMain(folder, console,
                                 [](veks::mixsolve::MixRun& r) { r.io.waits = false; });
    return 0;
}
