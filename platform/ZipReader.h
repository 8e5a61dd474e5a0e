#pragma once

#include <QString>
#include <cstdint>
#include <vector>

struct zip;

// Reads a zip archive over libzip: the entries of its central directory with the sizes and
// kinds they claim, and an entry's bytes streamed into a file. Owned by the code that reads it.
class ZipReader {
public:
    struct Entry {
        QString name;          // as stored, "/" between folders
        uint64_t size = 0;     // uncompressed size the archive claims
        bool isDirectory = false;
        bool isLink = false;   // stored as a symbolic link (Unix mode bits)
    };

    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool Open(const QString& path);
    const std::vector<Entry>& Entries() const { return m_entries; }
    // Writes entry index to path through a temporary file renamed into place; false (with
    // ErrorText) when the entry cannot be read whole or the file not written.
    bool Extract(std::size_t index, const QString& path);

    const QString& ErrorText() const { return m_error; }

private:
    zip* m_archive = nullptr;
    std::vector<Entry> m_entries;
    QString m_error;
};
