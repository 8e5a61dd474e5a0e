// Case parameter files, plain and packed: the first byte chooses the form.
#include "FuzzEnvironment.h"
#include "PackFile.h"
#include "TRParamData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // Just the lowest bit counts: 0x41 gives 1 (packed), 0x40 gives 0 (plain).
    const int mode = data[0] & 1;
    const QString path = FuzzEnvironment::instance().write("Case.dat", data + 1, size - 1);
    if (mode == 1) {
        // Feeds the inflater directly as well; its output is dropped.
        QByteArray plain;
        InflateBytes(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)),
                     plain);
    }
    TRParamData parameters;
    QString error;
    // Saving goes over the file just read, and is tried after a successful load.
    if (parameters.LoadFromFile(path, mode, &error))
        parameters.SaveToFile(path);
    return 0;
}
