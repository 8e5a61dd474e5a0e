#include "ReplaceFile.h"

#include "OutputError.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace veks::engines {

namespace {

std::string TemporaryName(const std::string& path)
{
    return path + ".tmp" + std::to_string(::getpid());
}

void WriteTemporary(const std::string& path, const std::string& text)
{
    const std::string temporary = TemporaryName(path);
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
        out.close();
        std::remove(temporary.c_str());
        throw OutputError(path + ": the file cannot be written");
    }
}

}  // namespace

void ReplaceFile(const std::string& path, const std::string& text)
{
    const std::string temporary = TemporaryName(path);
    WriteTemporary(path, text);
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw OutputError(path + ": the file cannot be replaced");
    }
}

}  // namespace veks::engines

namespace veks::engines {

void ReplaceFiles(const std::vector<std::pair<std::string, std::string>>& files)
{
    for (const auto& [path, text] : files) {
        std::error_code ignored;
        const std::filesystem::file_status status = std::filesystem::status(path, ignored);
        if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
            throw OutputError(path + ": the file cannot be replaced");
    }
    std::size_t written = 0;
    try {
        for (; written < files.size(); ++written)
            WriteTemporary(files[written].first, files[written].second);
    } catch (const OutputError&) {
        for (std::size_t k = 0; k < written; ++k)
            std::remove(TemporaryName(files[k].first).c_str());
        throw;
    }
    for (const auto& [path, text] : files) {
        if (std::rename(TemporaryName(path).c_str(), path.c_str()) != 0) {
            std::remove(TemporaryName(path).c_str());
            throw OutputError(path + ": the file cannot be replaced");
        }
    }
}

}  // namespace veks::engines
