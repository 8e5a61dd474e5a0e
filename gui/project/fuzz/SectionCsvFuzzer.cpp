// Survey sections in the CSV layout (Surface.csv).
#include "FuzzEnvironment.h"
#include "TRMeshData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzEnvironment::instance().write("Surface.csv", data, size);
    TRMeshData sections;
    sections.NoErrorLog = true;
    sections.LoadFromCsv(path);
    return 0;
}
