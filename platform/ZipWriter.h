#pragma once

#include <QByteArray>
#include <QString>

#include <list>

struct zip;
struct zip_source;

// Writes a zip archive from entries held in memory, over libzip: entries keep the order they
// are added in, stored or deflated. The archive appears at its path only when Close succeeds
// (libzip writes a temporary file and renames it). Owned by the code that writes the archive.
class ZipWriter {
public:
    ZipWriter() = default;
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    bool Open(const QString& path);
    bool AddStored(const QString& name, const QByteArray& data);
    bool AddDeflated(const QString& name, const QByteArray& data);
    // A file read from disk when the archive closes, deflated at the given level (1..9).
    bool AddFile(const QString& name, const QString& path, int level);
    // A folder entry; the name ends in "/".
    bool AddDirectory(const QString& name);
    bool Close();

    const QString& ErrorText() const { return m_error; }

private:
    bool add(const QString& name, const QByteArray& data, bool store);
    // Adds the source under the name, compressed by the libzip method at the level; the
    // source is freed when it cannot be added.
    bool addSource(const QString& name, zip_source* source, int method, int level);

    zip* m_archive = nullptr;
    std::list<QByteArray> m_data;   // libzip reads the entries when the archive closes
    QString m_error;
};
