// Survey sections in the fixed-column layout, imported and saved as CSV.
#include "FuzzEnvironment.h"
#include "TRMeshData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment& env = FuzzEnvironment::instance();
    const QString path = env.write("sections.dat", data, size);
    TRMeshData sections;
    sections.NoErrorLog = true;
    if (sections.LoadFromDat(path))
        sections.SaveToCsv(env.folder() + "/sections.csv", 0);
    return 0;
}
