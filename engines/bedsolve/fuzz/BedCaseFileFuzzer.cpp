// One input file of a small continued bedsolve case (VEKS_FUZZ_FILE: the grid, the hydrograph
// or the continuation file OUTCON.DAT), run for its seven steps with output and the bed step.
#include "BedLoadMain.h"
#include "EngineFuzzCase.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static EngineFuzzCase fuzzCase(VEKS_FUZZ_SEED_CASE);
    const std::string& folder = fuzzCase.prepare(VEKS_FUZZ_FILE, data, size);
    std::ostringstream console;
    veks::bedsolve::BedLoadMain(folder, console);
    return 0;
}
