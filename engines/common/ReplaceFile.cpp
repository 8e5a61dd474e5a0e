#include "ReplaceFile.h"

#include "OutputError.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace veks::engines {

void ReplaceFile(const std::string& path, const std::string& text)
{
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            throw OutputError(path + ": the file cannot be written");
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw OutputError(path + ": the file cannot be replaced");
    }
}

}  // namespace veks::engines
