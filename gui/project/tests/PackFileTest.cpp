/*
 * Round-trips files through in-place compression on disk: PackFile replaces the content with a
 * smaller zlib stream and UnpackFile restores the exact bytes. Input that cannot be unpacked must
 * make the call return false and leave the file as it was, and a missing path fails in both
 * directions.
 */
#include "PackFile.h"

#include "RiverTestSupport.h"
#include "TextFile.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(PackFile, PackThenUnpackGivesTheSameBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Case.dat");
    QByteArray plain("[System]\r\nCount=2\r\n");
    for (int k = 0; k < 200; ++k)
        plain += "[Attr" + QByteArray::number(k) + "]\r\nCaption=\xE7\xB2\x97\xE5\xBA\xA6\r\n";
    ASSERT_TRUE(writeBytes(path, plain));

    ASSERT_TRUE(PackFile(path));
    const QByteArray packed = ReadAll(path);
    // A zlib stream at the fastest level: CMF 0x78, FLG 0x01.
    ASSERT_GE(packed.size(), 2);
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0x01);
    EXPECT_LT(packed.size(), plain.size());
    // Packing must leave no intermediate file beside the target.
    EXPECT_FALSE(QFile::exists(dir.filePath("Case.temp")));

    ASSERT_TRUE(UnpackFile(path));
    EXPECT_EQ(ReadAll(path), plain);
}

TEST(PackFile, UnpackOfDamagedStreamLeavesTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("AttrSet.ini");
    QByteArray packed = DeflateBytes("[System]\r\nCount=0\r\n");
    // Without its last three bytes the stream is incomplete, so a partly inflated result must not
    // reach the file.
    packed.chop(3);
    ASSERT_TRUE(writeBytes(path, packed));
    EXPECT_FALSE(UnpackFile(path));
    EXPECT_EQ(ReadAll(path), packed);

    ASSERT_TRUE(writeBytes(path, "plain text, not packed"));
    EXPECT_FALSE(UnpackFile(path));
    EXPECT_EQ(ReadAll(path), QByteArray("plain text, not packed"));
}

TEST(PackFile, MissingFileFails)
{
    QTemporaryDir dir;
    EXPECT_FALSE(PackFile(dir.filePath("none.dat")));
    EXPECT_FALSE(UnpackFile(dir.filePath("none.dat")));
}

}  // namespace
