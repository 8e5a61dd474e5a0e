/*
 * Writes archives with ZipWriter and checks them by reading the raw header bytes, without a zip
 * reader, then checks the Cp932 encoder on fixed byte strings. The two readers of little-endian
 * numbers serve to find the second entry from the sizes in the first.
 */
#include "Cp932.h"
#include "ZipWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

int u16At(const QByteArray& b, qsizetype at)
{
    // The casts to uchar keep a byte from 0x80 up from turning negative and filling the upper
    // bits. The caller must make sure that both bytes exist.
    return uchar(b[at]) | uchar(b[at + 1]) << 8;
}

quint32 u32At(const QByteArray& b, qsizetype at)
{
    return quint32(u16At(b, at)) | quint32(u16At(b, at + 2)) << 16;
}

} // namespace

TEST(ZipWriter, EntriesKeepTheirOrderAndMethod)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.zip");
    ZipWriter zip;
    ASSERT_TRUE(zip.Open(path));
    ASSERT_TRUE(zip.AddStored("mimetype", "application/x-test"));
    ASSERT_TRUE(zip.AddDeflated("content.xml", QByteArray(4000, 'x')));
    ASSERT_TRUE(zip.Close());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_EQ(bytes.left(4), QByteArray("PK\x03\x04"));
    // Offset 8 of an entry's header holds the method: 0 for stored, 8 for deflated.
    EXPECT_EQ(u16At(bytes, 8), 0);
    EXPECT_EQ(bytes.mid(30, 8), QByteArray("mimetype"));
    // The header is 30 bytes, followed by the name, the extra field and the data. Without an extra
    // field the second entry starts at 30 + 8 + 0 + 18 = 56.
    const qsizetype second = 30 + u16At(bytes, 26) + u16At(bytes, 28) + u32At(bytes, 18);
    ASSERT_EQ(bytes.mid(second, 4), QByteArray("PK\x03\x04"));
    EXPECT_EQ(u16At(bytes, second + 8), 8);
    EXPECT_EQ(bytes.mid(second + 30, 11), QByteArray("content.xml"));
}

TEST(ZipWriter, UnwritableArchiveFailsWithAReason)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ZipWriter zip;
    // The parent "file" is a plain file, not a folder. The failure may show in any of the three
    // calls, so only their joint result is checked.
    const bool opened = zip.Open(dir.filePath("file/a.zip"));
    const bool closed = opened && zip.AddStored("a", "b") && zip.Close();
    EXPECT_FALSE(closed);
    EXPECT_FALSE(zip.ErrorText().isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("file/a.zip")));
}

TEST(Cp932, EncodesJapaneseAndMarksLeadBytes)
{
    // The second bytes 0x63, 0x66 and 0x7D are also ASCII characters, which is why a scan of such
    // text needs IsLeadByte.
    EXPECT_EQ(Cp932::Encode(QStringLiteral("縦断図")), QByteArray("\x8F\x63\x92\x66\x90\x7D"));
    EXPECT_EQ(Cp932::Encode(QStringLiteral("a(b)")), QByteArray("a(b)"));
    // The emoji is two UTF-16 units but must give a single question mark.
    EXPECT_EQ(Cp932::Encode(QStringLiteral("é😀")), QByteArray("??"));
    EXPECT_TRUE(Cp932::IsLeadByte(0x82));
    EXPECT_TRUE(Cp932::IsLeadByte(0xE0));
    EXPECT_FALSE(Cp932::IsLeadByte(0xA0));
    EXPECT_FALSE(Cp932::IsLeadByte('a'));
}
