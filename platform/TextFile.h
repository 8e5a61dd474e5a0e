#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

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

// Writes every line followed by CR LF; false when the file cannot be written completely.
bool writeTextLinesCrLf(const QString& path, const QStringList& lines);
bool writeBytes(const QString& path, const QByteArray& bytes);
bool readBytes(const QString& path, QByteArray& bytes);

// Builds a CR LF text in memory, to be written with writeBytes or save().
class CrLfWriter {
public:
    CrLfWriter& line(const QString& text);
    const QByteArray& bytes() const { return m_bytes; }
    bool save(const QString& path) const { return writeBytes(path, m_bytes); }

private:
    QByteArray m_bytes;
};
