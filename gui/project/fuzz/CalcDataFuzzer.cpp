// Computational grids (calcdata.txt) in either layout.
#include "FuzzEnvironment.h"
#include "TRCalcData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzEnvironment::instance().write("calcdata.txt", data, size);
    TRCalcData grid;
    grid.LoadFromFile(path);
    return 0;
}
