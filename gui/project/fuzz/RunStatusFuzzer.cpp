// The run-status files an engine run leaves in its case folder (Engine.status, Engine.err).
// The first byte of the input is the length of the status, 255 for no status file; the rest
// after the status is the engine's standard error.
#include "FuzzEnvironment.h"
#include "TRProject.h"

#include <QFile>

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FuzzEnvironment& env = FuzzEnvironment::instance();
    const size_t claimed = data[0];
    const size_t statusSize = std::min(claimed == 255 ? 0 : claimed, size - 1);
    if (claimed == 255)
        QFile::remove(env.folder() + "/Engine.status");
    else
        env.write("Engine.status", data + 1, statusSize);
    env.write("Engine.err", data + 1 + statusSize, size - 1 - statusSize);
    QString failure;
    TRProject::EngineEndedWell(env.folder() + "/", failure);
    return 0;
}
