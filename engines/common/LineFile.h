#pragma once

#include <fstream>
#include <string>
#include <string_view>

// A text file that an engine writes line by line, each line ended by CR LF. Opening
// truncates an existing file. Owned by the routine or driver that writes the file.

namespace veks::engines {

class LineFile {
public:
    LineFile() = default;
    explicit LineFile(const std::string& path) { open(path); }

    bool open(const std::string& path);
    bool isOpen() const { return m_out.is_open(); }
    const std::string& path() const { return m_path; }

    void line(std::string_view text);
    void text(std::string_view ended);  // text that already holds its line ends
    // False when a write failed.
    bool good() const { return !m_out.fail(); }
    bool close();

private:
    std::ofstream m_out;
    std::string m_path;
};

}  // namespace veks::engines
