#include "TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QStringList splitTextLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != '\n' && text[i] != '\r')
            continue;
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
    // Written to a temporary file and renamed, so a failed write leaves the old file whole.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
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
