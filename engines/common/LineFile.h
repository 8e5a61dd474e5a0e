#pragma once

#include <string>
#include <string_view>

// A text file that an engine writes line by line, each line ended by CR LF. Opening
// truncates an existing file; a link standing there is replaced by the file, never followed.
// Every write is checked. Owned by the routine or driver that writes the file.

namespace veks::engines {

class LineFile {
public:
    LineFile() = default;
    explicit LineFile(const std::string& path) { open(path); }
    ~LineFile() { close(); }
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    bool open(const std::string& path);
    bool isOpen() const { return m_fd >= 0; }
    const std::string& path() const { return m_path; }

    void line(std::string_view text);
    void text(std::string_view ended);  // text that already holds its line ends
    // Hands what was written so far to the file, so that a reader sees it.
    void flush();
    // False when a write failed.
    bool good() const { return m_good; }
    bool close();

private:
    std::string m_buffer;
    std::string m_path;
    int m_fd = -1;
    bool m_good = true;
};

}  // namespace veks::engines
