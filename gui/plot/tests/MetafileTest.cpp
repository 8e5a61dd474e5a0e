/*
 * Builds small metafiles in memory, converts them with ConvertOldMetafileBytes and checks the
 * rewritten bytes. The helpers nest: le16 and le32 make the fields, record puts a size and
 * function before them, and metafile joins the records behind two headers. For an accepted input
 * the test checks the file size in the header, then runs the case's own check; a rejected one must
 * leave its bytes as they were.
 */
#include "ConvertOldMetafile.h"

#include <QByteArray>
#include <QList>
#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray le16(int v)
{
    return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF);
}

QByteArray le32(quint32 v)
{
    return le16(int(v & 0xFFFF)) + le16(int(v >> 16));
}

QByteArray record(int function, const QByteArray& params)
{
    // Sizes count 16-bit words, the 3 of size and function included, so params must have an even
    // length: the 10 bytes of kLine give 3 + 5 = 8.
    return le32(quint32(3 + params.size() / 2)) + le16(function) + params;
}

// A placeable metafile of the records, its header sizes filled in.
QByteArray metafile(const QList<QByteArray>& records)
{
    QByteArray body;
    quint32 largest = 0;
    for (const QByteArray& r : records) {
        body += r;
        largest = std::max(largest, quint32(uchar(r[0]) | uchar(r[1]) << 8));
    }
    // A placeable header of 22 bytes comes before the standard one of 18, so records start at byte
    // 40, the file size is at 22 + 6 and the largest record at 22 + 12.
    QByteArray file = le32(0x9AC6CDD7) + QByteArray(18, '\0');
    file += le16(1) + le16(9) + le16(0x0300) + le32(quint32(9 + body.size() / 2)) + le16(1) +
            le32(largest) + le16(0);
    return file + body;
}

quint32 u32(const QByteArray& b, qsizetype at)
{
    return quint32(uchar(b[at]) | uchar(b[at + 1]) << 8 | uchar(b[at + 2]) << 16 |
                   uchar(b[at + 3]) << 24);
}

const QByteArray kEof = record(0, {});
const QByteArray kLine = record(0x0325, le16(2) + le16(1) + le16(2) + le16(3) + le16(4));

QByteArray extText(int options, const QByteArray& text, bool rect)
{
    QByteArray params = le16(7) + le16(9) + le16(int(text.size())) + le16(options);
    if (rect)
        params += le16(0) + le16(0) + le16(50) + le16(20);
    params += text;
    if (text.size() % 2)
        params += '\0';
    return record(0x0A32, params);
}

} // namespace

struct FixupCase {
    const char* name;
    QByteArray input;
    bool converted;
    std::function<void(const QByteArray& out)> check;
};

class MetafileFixupTest : public ::testing::TestWithParam<FixupCase> {};

TEST_P(MetafileFixupTest, RewritesRecordsAndHeader)
{
    QByteArray bytes = GetParam().input;
    // True is also expected for a file in which nothing had to change.
    EXPECT_EQ(ConvertOldMetafileBytes(bytes), GetParam().converted);
    if (!GetParam().converted) {
        EXPECT_EQ(bytes, GetParam().input);
        return;
    }
    EXPECT_EQ(qsizetype(u32(bytes, 22 + 6)) * 2 + 22, bytes.size());
    GetParam().check(bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MetafileFixupTest,
    ::testing::Values(
        FixupCase{"plainFileUnchanged", metafile({kLine, kEof}), true,
                  [](const QByteArray& out) { EXPECT_EQ(out, metafile({kLine, kEof})); }},
        FixupCase{"escapeDropped",
                  metafile({record(0x0626, QByteArray(40, 'x')), kLine, kEof}), true,
                  [](const QByteArray& out) {
                      EXPECT_EQ(out, metafile({kLine, kEof}));
                      // The dropped record had 3 + 20 = 23 words; the header's largest size must
                      // fall to the 8 of kLine.
                      EXPECT_EQ(u32(out, 22 + 12), 8u);
                  }},
        FixupCase{"extendedTextBecomesText", metafile({extText(0, "abcde", false), kEof}), true,
                  [](const QByteArray& out) {
                      // The new record has 9 words: 3 of header, 1 of count, 3 of padded text and
                      // 2 of position, which now follows the text.
                      const QByteArray text = out.mid(40, 18);
                      EXPECT_EQ(u32(text, 0), 9u);
                      EXPECT_EQ(text.mid(4, 2), le16(0x0521));
                      EXPECT_EQ(text.mid(6, 2), le16(5));
                      EXPECT_EQ(text.mid(8, 6), QByteArray("abcde\0", 6));
                      EXPECT_EQ(text.mid(14, 4), le16(7) + le16(9));
                  }},
        FixupCase{"clipRectangleIsNoText", metafile({extText(4, "ab", true), kEof}), true,
                  [](const QByteArray& out) {
                      // Bytes of the rectangle taken for text would put zeros here.
                      EXPECT_EQ(out.mid(40 + 8, 2), QByteArray("ab"));
                  }},
        FixupCase{"recordShorterThanItsHeader",
                  metafile({le32(2) + le16(0x0325), kEof}), false, nullptr},
        FixupCase{"recordPastTheEnd", metafile({kLine, kEof}).chopped(2), false, nullptr},
        FixupCase{"textPastItsRecord",
                  metafile({record(0x0A32, le16(1) + le16(1) + le16(90) + le16(0)), kEof}), false,
                  nullptr}),
    [](const auto& info) { return std::string(info.param.name); });
