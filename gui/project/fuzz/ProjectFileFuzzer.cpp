// Project files (.vek), background-image lists and section arrays of a project.
#include "FuzzEnvironment.h"
#include "TRProject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment& env = FuzzEnvironment::instance();
    const QString path = env.write("fuzz.vek", data, size);
    const QString list = env.write("BackImage.csv", data, size);
    TRProject project;
    project.ReadProjectFile(path);
    project.ReadBackImages(list);
    project.ReadSectionArrays(list);
    return 0;
}
