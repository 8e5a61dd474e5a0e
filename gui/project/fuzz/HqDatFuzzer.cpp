// Hydrographs (HQ.dat).
#include "FuzzEnvironment.h"
#include "THQParam.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzEnvironment::instance().write("HQ.dat", data, size);
    THQParam hq;
    QString error;
    // A table that loaded is written back over its own file; a refused one is not saved.
    if (hq.LoadFromFile(path, &error))
        hq.SaveToFile(path);
    return 0;
}
