// Attribute-definition files of an engine, plain or packed.
#include "FuzzEnvironment.h"
#include "TRCalcData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzEnvironment::instance().write("AttrSet.ini", data, size);
    TRCalcData grid;
    grid.ResizeNodes(3, 2);
    grid.LoadAttrDefs(path);
    return 0;
}
