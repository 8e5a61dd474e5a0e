#pragma once

#include <optional>
#include <string>

// What tells a plot program that its settings dialog rewrote the settings file: the
// modification time with nanoseconds, the inode and the size.

namespace veks::plot {

struct FileStamp {
    long long seconds = 0;
    long long nanoseconds = 0;
    unsigned long long inode = 0;
    long long size = 0;

    bool operator==(const FileStamp&) const = default;

    // Nothing when the file does not exist.
    static std::optional<FileStamp> Of(const std::string& path);
};

}  // namespace veks::plot
