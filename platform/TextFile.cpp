/*
 * Reads and writes whole files as bytes, UTF-8 text or lines, and offers a seekable file that
 * takes its target's place at commit. The readers build on one another, from readBytes through
 * readTextFile to readTextLines, and leave the caller's output untouched when they return false.
 * The writers hand the finished bytes to the durable-file functions. ReplacingFile lets QFile do
 * the seeking on the replacer's descriptor while writeData sends the bytes through the replacer;
 * openFor must come first, then commit or discard.
 */
#include "TextFile.h"

#include "DurableFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>

QStringList splitTextLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != '\n' && text[i] != '\r')
            continue;
        // "a\r\nb\n" gives "a" at index 1, skips the LF and restarts at 3, gives "b" at 4 and ends
        // with start equal to n, so no empty line follows. An empty line in the middle is kept,
        // and a lone CR also ends a line.
        lines << text.mid(start, i - start);
        if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

bool isRegularFile(const QString& path)
{
    return QFileInfo(path).isFile();
}

bool readBytes(const QString& path, QByteArray& bytes)
{
    if (!isRegularFile(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return true;
}

bool readHead(const QString& path, qint64 maxBytes, QByteArray& bytes)
{
    if (!isRegularFile(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A negative maxBytes counts as 0 and gives empty bytes with a true result.
    bytes = file.read(std::max<qint64>(0, maxBytes));
    return true;
}

bool readTextFile(const QString& path, QString& text)
{
    QByteArray bytes;
    if (!readBytes(path, bytes))
        return false;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    text = QString::fromUtf8(bytes);
    return true;
}

bool readTextLines(const QString& path, QStringList& lines)
{
    QString text;
    if (!readTextFile(path, text))
        return false;
    lines = splitTextLines(text);
    return true;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    return veks::files::ReplaceWhole(QFile::encodeName(path).toStdString(),
                                     std::string_view(bytes.constData(), size_t(bytes.size())));
}

bool copyFileDurably(const QString& source, const QString& target)
{
    return veks::files::CopyWhole(QFile::encodeName(source).toStdString(),
                                  QFile::encodeName(target).toStdString());
}

// Defined here because the header just declares FileReplacer, and unique_ptr needs the complete
// type to delete it.
ReplacingFile::ReplacingFile() = default;

ReplacingFile::~ReplacingFile()
{
    discard();
}

bool ReplacingFile::openFor(const QString& path)
{
    m_replacer = std::make_unique<veks::files::FileReplacer>(QFile::encodeName(path).toStdString());
    setFileName(path);
    // Unbuffered sends writes straight to writeData, leaving nothing behind in QFile at commit;
    // DontCloseHandle keeps the descriptor open for the replacer after QFile::close.
    return m_replacer->good()
           && QFile::open(m_replacer->descriptor(), QIODevice::WriteOnly | QIODevice::Unbuffered,
                          QFileDevice::DontCloseHandle);
}

void ReplacingFile::copyModeFrom(const QString& source)
{
    struct stat st{};
    // Needs openFor first. When source cannot be examined, the mode stays as the replacer set it.
    if (m_replacer && ::stat(QFile::encodeName(source).constData(), &st) == 0)
        m_replacer->setMode(st.st_mode);
}

bool ReplacingFile::commit()
{
    if (!m_replacer)
        return false;
    QFile::close();
    const bool ok = m_replacer->commit();
    // Dropped whether or not the commit worked, so a second commit returns false.
    m_replacer.reset();
    return ok;
}

void ReplacingFile::discard()
{
    QFile::close();
    m_replacer.reset();
}

qint64 ReplacingFile::writeData(const char* data, qint64 size)
{
    // All or nothing: a failed write reports -1, not a partial count, and so does a write with no
    // replacer.
    return m_replacer && m_replacer->write(data, size_t(size)) ? size : -1;
}

bool writeTextLinesCrLf(const QString& path, const QStringList& lines)
{
    CrLfWriter writer;
    for (const QString& l : lines)
        writer.line(l);
    return writer.save(path);
}

CrLfWriter& CrLfWriter::line(const QString& text)
{
    m_bytes += text.toUtf8();
    m_bytes += "\r\n";
    return *this;
}
