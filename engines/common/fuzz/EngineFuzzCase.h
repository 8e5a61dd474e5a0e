#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// The case folder of an engine's fuzz targets: the files of a seed case, held in memory, are
// written to a scratch folder of this process before every input, with the input in place of
// one of them, so that a run never sees what an earlier input left behind. One per target.
class EngineFuzzCase {
public:
    explicit EngineFuzzCase(const std::string& seedFolder)
        : m_folder((std::filesystem::temp_directory_path()
                    / ("veks_fuzz_case_" + std::to_string(::getpid())))
                       .string())
    {
        for (const auto& entry : std::filesystem::directory_iterator(seedFolder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            m_files.emplace_back(entry.path().filename().string(),
                                 std::string(std::istreambuf_iterator<char>(in), {}));
        }
    }

    // Empties the scratch folder, writes the seed files and the input as name; the folder.
    const std::string& prepare(const std::string& name, const uint8_t* data, size_t size)
    {
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        for (const auto& [file, text] : m_files)
            write(file, text.data(), text.size());
        write(name, reinterpret_cast<const char*>(data), size);
        return m_folder;
    }

private:
    void write(const std::string& name, const char* data, size_t size) const
    {
        std::ofstream out(m_folder + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(data, static_cast<std::streamsize>(size));
    }

    std::string m_folder;
    std::vector<std::pair<std::string, std::string>> m_files;
};
