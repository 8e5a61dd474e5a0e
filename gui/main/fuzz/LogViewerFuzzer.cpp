// Engine logs (Solver.log, Solver.txt), shown in the log window and shown again on reload.
#include "FuzzEnvironment.h"
#include "TLogViewer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzEnvironment::instance().write("Solver.log", data, size);
    static TLogViewer* viewer = new TLogViewer;  // one window for the process, as a case has
    viewer->LoadFile(path);
    viewer->Reload();
    return 0;
}
