/*
 * Turns the records of a placeable metafile into ones that plain readers accept. The path version
 * reads the file, hands its bytes to the byte version and writes the result back only when that
 * succeeds. The byte version copies both headers, walks the records into a new buffer and patches
 * the header totals last, once the final sizes are known.
 */
#include "ConvertOldMetafile.h"

#include "TextFile.h"

#include <QFile>

namespace {

constexpr qsizetype kPlaceable = 22;
constexpr qsizetype kHeader = 18;
constexpr int kEscape = 0x0626;
constexpr int kExtTextOut = 0x0A32;
constexpr int kTextOut = 0x0521;
constexpr int kClipped = 0x0004;
constexpr int kOpaque = 0x0002;

int u16(const QByteArray& b, qsizetype at)
{
    // The uchar casts keep a byte of 0x80 or more from sign-extending into the upper bits.
    return uchar(b[at]) | uchar(b[at + 1]) << 8;
}

quint32 u32(const QByteArray& b, qsizetype at)
{
    return quint32(u16(b, at)) | quint32(u16(b, at + 2)) << 16;
}

void put16(QByteArray& b, int v)
{
    b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}

void put32(QByteArray& b, quint32 v)
{
    put16(b, int(v & 0xFFFF));
    put16(b, int(v >> 16));
}

void patch32(QByteArray& b, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// The text record of an extended text record, or empty when its string does not fit.
QByteArray textRecord(const QByteArray& record)
{
    const qsizetype params = 6;
    if (record.size() < params + 8)
        return QByteArray();
    const int y = u16(record, params);
    const int x = u16(record, params + 2);
    const int count = u16(record, params + 4);
    const int options = u16(record, params + 6);
    // The clip rectangle stands before the string when the options name it.
    const qsizetype text = params + 8 + ((options & (kClipped | kOpaque)) ? 8 : 0);
    if (text + count > record.size())
        return QByteArray();
    QByteArray out;
    // Sizes count 16-bit words: 3 for size and function, 1 for the count, the string padded to
    // whole words, 2 for y and x. Five characters give 3 + 1 + 3 + 2 = 9 words.
    const int words = 3 + 1 + (count + 1) / 2 + 2;
    put32(out, quint32(words));
    put16(out, kTextOut);
    put16(out, count);
    out.append(record.mid(text, count));
    if (count % 2)
        out.append('\0');
    put16(out, y);
    put16(out, x);
    return out;
}

} // namespace

bool ConvertOldMetafileBytes(QByteArray& bytes)
{
    if (bytes.size() < kPlaceable + kHeader)
        return false;
    QByteArray out = bytes.left(kPlaceable + kHeader);
    quint32 largest = 0;
    for (qsizetype at = kPlaceable + kHeader; at < bytes.size();) {
        if (at + 6 > bytes.size())
            return false;
        // The 64-bit product cannot overflow. A length below 6 would not cover the record's own
        // head, and 0 would keep the loop in place for ever.
        const qint64 length = qint64(u32(bytes, at)) * 2;
        if (length < 6 || at + length > bytes.size())
            return false;
        const QByteArray record = bytes.mid(at, length);
        const int function = u16(bytes, at + 4);
        QByteArray kept = record;
        if (function == kEscape) {
            kept.clear();
        } else if (function == kExtTextOut) {
            kept = textRecord(record);
            if (kept.isEmpty())
                return false;
        }
        if (!kept.isEmpty())
            largest = std::max(largest, u32(kept, 0));
        out.append(kept);
        at += length;
    }
    // The size field leaves out the placeable header, hence the subtraction.
    patch32(out, kPlaceable + 6, quint32((out.size() - kPlaceable) / 2));
    patch32(out, kPlaceable + 12, largest);
    bytes = out;
    return true;
}

bool ConvertOldMetafile(const QString& path)
{
    QByteArray bytes;
    if (!readBytes(path, bytes))
        return false;
    if (!ConvertOldMetafileBytes(bytes))
        return false;
    return writeBytes(path, bytes);
}
