#pragma once

#include "ItemReader.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

// The input of a solver fuzz target: as a reader over memory, or written to a scratch file of
// this process for the readers that take a path.
namespace FuzzInput {

inline veks::engines::ItemReader ReaderOf(const char* name, const uint8_t* data, size_t size)
{
    return veks::engines::ItemReader::FromText(
        name, std::string(reinterpret_cast<const char*>(data), size));
}

inline std::string WriteFile(const char* name, const uint8_t* data, size_t size)
{
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path()
        / ("veks_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / name).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

}  // namespace FuzzInput
