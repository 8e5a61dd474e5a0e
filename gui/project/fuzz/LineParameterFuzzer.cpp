// Edge attributes (LineParameter.dat) of a grid whose edge count the first line names, as
// long as the input could hold that many edge lines.
#include "FuzzEnvironment.h"
#include "TRLineAttr.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzEnvironment::instance().write("LineParameter.dat", data, size);
    const std::string text(reinterpret_cast<const char*>(data), std::min<size_t>(size, 12));
    const long edges = std::strtol(text.c_str(), nullptr, 10);
    if (edges < 0 || edges > static_cast<long>(size))
        return 0;
    TRLineAttr attrs;
    attrs.AddAttr("Weir", 1);
    attrs.AddAttr("Wall", 0);
    attrs.SetEdgeCount(static_cast<int>(edges));
    attrs.LoadFromFile(path);
    return 0;
}
