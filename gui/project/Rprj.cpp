/*
 * Holds the program-wide project data and the small helpers around it: recognising project and
 * packed files, comparing and copying files, rounding, and text for dates and messages. The file
 * tests look at the content, not at the name, and answer false for a file they cannot read.
 * CopyFileOver relies on SameFilePath to notice a copy onto itself before it reads or writes. The
 * globals start out empty or zero, and TSectionArrays::clear brings the section arrays back to a
 * usable empty state.
 */
#include "Rprj.h"

#include "LangText.h"
#include "TextFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <cstdint>

TSectionArrays SectionArrays;
std::vector<int> SplitFileCounts;
unsigned char WizardStep = 0;
int OpenedFromTitle = 0;

QString TrimText(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Everything up to the space goes, a zero character included. Wider blanks such as the
    // ideographic space stay, unlike with QString::trimmed.
    while (first < last && text[first].unicode() <= ' ')
        ++first;
    while (last > first && text[last - 1].unicode() <= ' ')
        --last;
    return text.mid(first, last - first);
}

bool IsProjectFile(const QString& path)
{
    // Five short lines; a file far larger than that is not one, whatever it holds.
    constexpr qint64 MaxProjectFileBytes = 64 * 1024;
    constexpr int ProjectFileLines = 5;
    const QFileInfo info(path);
    // The size is tested before reading, so a huge file is never loaded just to be refused.
    if (!info.isFile() || info.size() > MaxProjectFileBytes)
        return false;
    QByteArray bytes;
    // The last line must be ended as well; a file cut off inside its comment line fails here.
    if (!readBytes(path, bytes) || !bytes.endsWith('\n'))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return false;
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    const QStringList lines = splitTextLines(text);
    if (lines.size() != ProjectFileLines)
        return false;
    for (const QString& line : lines) {
        for (const QChar c : line) {
            if ((c.unicode() < ' ' && c != '\t') || c.unicode() == 0x7f)
                return false;
        }
    }
    return true;
}

QString NowDateTimeText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd H:mm:ss"));
}

QString TodayText()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
}

QString RprjText(const char* key)
{
    return GetLangText(QStringLiteral("Rprj"), QString::fromLatin1(key));
}

QString GenerateErrorCaption()
{
    return GetLangText(QStringLiteral("meshGenerate"), QStringLiteral("str11"));
}

QString FileNamePart(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    return path.mid(cut + 1);
}

bool SameFilePath(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    const QString ca = QFileInfo(a).canonicalFilePath();
    // A path that does not exist has an empty canonical form. Without the isEmpty test two
    // different missing files would count as the same.
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

bool CopyFileOver(const QString& source, const QString& target)
{
    if (SameFilePath(source, target))
        return QFileInfo(source).isFile();
    QByteArray bytes;
    return readBytes(source, bytes) && writeBytes(target, bytes);
}

void TSectionArrays::clear()
{
    Distance.clear();
    Spacing.clear();
    X1.clear();
    Y1.clear();
    X2.clear();
    Y2.clear();
    Count.clear();
    Lateral.clear();
    Elevation.clear();
    Roughness.clear();
    Flags.clear();
    // The pointers refer to this object's own vector. In a plain copy of the struct they would
    // still point at the original's Distance until clear or a new read sets them.
    DistanceA = &Distance;
    DistanceB = &Distance;
}

// With H = 0.5, 2.5 gives 3 and -2.5 gives -3, because H is added away from zero before the
// truncation.
int RoundOff(long double X, long double H)
{
    const long double sum = X >= 0 ? X + H : X - H;
    // The 64-bit truncation fails on NaN and out-of-range values: those give 0.
    constexpr long double limit = 9223372036854775807.0L;
    if (!std::isfinite(sum) || sum >= limit || sum <= -limit)
        return 0;
    const auto wide = static_cast<std::int64_t>(std::trunc(sum));
    // The result is a 32-bit integer: keep the low 32 bits as the assignment does.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

int FileSizeOf(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return -1;
    if (info.isDir())
        return 0;
    return static_cast<int>(info.size());
}

bool IsPackedFile(const QString& path, bool* ok)
{
    if (ok)
        *ok = false;
    QFile file(path);
    if (!isRegularFile(path) || !file.open(QIODevice::ReadOnly))
        return false;
    // Only the first line matters; a packed file is binary, so look at bytes.
    QByteArray head = file.read(4096);
    // An empty file has no first line to judge, so it returns false with *ok still false.
    if (head.isEmpty())
        return false;
    if (ok)
        *ok = true;
    qsizetype end = 0;
    // The first line ends at either line-end character, or after the 4096 bytes read if it is
    // longer.
    while (end < head.size() && head[end] != '\n' && head[end] != '\r')
        ++end;
    qsizetype first = 0;
    if (head.startsWith("\xEF\xBB\xBF"))
        first = 3;
    while (first < end && static_cast<unsigned char>(head[first]) <= ' ')
        ++first;
    // Only blanks before the line end: the file counts as packed.
    if (first >= end)
        return true;
    return head[first] != '[';
}

bool MarkedReadOnly(const QString& path)
{
    const QFileInfo info(path);
    // The mode bits only: WriteUser tells what the current user may do.
    constexpr auto anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // A missing file reports no permissions at all and would look read-only without the exists
    // test.
    return info.exists() && !(info.permissions() & anyWrite);
}
