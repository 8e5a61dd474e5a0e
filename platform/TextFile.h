#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>

namespace veks::files {
class FileReplacer;
}

// Text files of the system: UTF-8, written with CR LF; read with LF or CR LF and an optional
// UTF-8 byte-order mark.

// Splits text into lines; a final line end does not add an empty line.
QStringList splitTextLines(const QString& text);

// True when path names a regular file (through links): the readers open nothing else, since a
// device or a pipe could give without end, or never.
bool isRegularFile(const QString& path);

// Reads the whole file; false when it cannot be opened or is not a regular file.
bool readTextFile(const QString& path, QString& text);
bool readTextLines(const QString& path, QStringList& lines);

// Writers of the family (DurableFile.h): the file is replaced only when every byte was written
// and synced, else the old file stays and the result is false. A link is replaced, never
// followed. Writes every line followed by CR LF.
bool writeTextLinesCrLf(const QString& path, const QStringList& lines);
bool writeBytes(const QString& path, const QByteArray& bytes);
// Copies a file through a temporary and a rename; a missing source copies nothing.
bool copyFileDurably(const QString& source, const QString& target);
bool readBytes(const QString& path, QByteArray& bytes);
// Reads at most maxBytes from the start of the file, however large it is; false as readBytes.
bool readHead(const QString& path, qint64 maxBytes, QByteArray& bytes);

// Builds a CR LF text in memory, to be written with writeBytes or save().
class CrLfWriter {
public:
    CrLfWriter& line(const QString& text);
    const QByteArray& bytes() const { return m_bytes; }
    bool save(const QString& path) const { return writeBytes(path, m_bytes); }

private:
    QByteArray m_bytes;
};

// A file written with seeks (a clip, a document) that replaces its target only on commit().
class ReplacingFile : public QFile {
public:
    ReplacingFile();
    ~ReplacingFile() override;
    bool openFor(const QString& path);
    // Gives the new file the permission bits of source.
    void copyModeFrom(const QString& source);
    bool commit();
    void discard();

protected:
    qint64 writeData(const char* data, qint64 size) override;

private:
    std::unique_ptr<veks::files::FileReplacer> m_replacer;
};
