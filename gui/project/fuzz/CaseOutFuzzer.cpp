// Result files (Case.out) as the case list reads them.
#include "FuzzEnvironment.h"
#include "TOutParam.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzEnvironment::instance().write("Case.out", data, size);
    TOutParam results;
    results.LoadFromFile(path);
    results.ProgressPercent();
    return 0;
}
