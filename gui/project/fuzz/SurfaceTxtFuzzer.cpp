// Project view settings (Surface.txt): read, then saved over the same file.
#include "FuzzEnvironment.h"
#include "TRSurEdit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzEnvironment::instance().write("Surface.txt", data, size);
    TRSurEdit settings;
    settings.LoadFromFile(path);
    settings.SaveToFile(path);
    return 0;
}
