// Profile files: read every key of every section, then write them back in one scope.
#include "FuzzEnvironment.h"
#include "IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzEnvironment::instance().write("fuzz.ini", data, size);
    IniFile ini(path);
    IniFile::WriteScope scope(ini);
    for (const QString& section : ini.sections()) {
        for (const QString& key : ini.keys(section)) {
            const int n = ini.readInteger(section, key, 0);
            ini.readFloat(section, key, 0.0);
            ini.writeInteger(section, key, n);
        }
        ini.writeString(section, "Added", "1");
    }
    ini.deleteKey("System", "Count");
    ini.eraseSection("Main");
    scope.commit();
    return 0;
}
