// Old placeable metafiles as the viewer's export converts them in place.
#include "ConvertOldMetafile.h"
#include "FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ConvertOldMetafile(FuzzEnvironment::instance().write(QStringLiteral("page.wmf"), data, size));
    return 0;
}
