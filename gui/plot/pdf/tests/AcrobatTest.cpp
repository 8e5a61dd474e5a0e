#include "TAcrobat.h"

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QImage page(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(Qt::red);
    return image;
}

} // namespace

struct RealCase {
    double value;
    const char* text;
};

class FormatRealTest : public ::testing::TestWithParam<RealCase> {};

TEST_P(FormatRealTest, RoundsToHundredthsInShortestForm)
{
    EXPECT_EQ(TAcrobat::FormatReal(GetParam().value), QByteArray(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Reals, FormatRealTest,
                         ::testing::Values(RealCase{30, "30"}, RealCase{0.5, "0.5"},
                                           RealCase{-1.234, "-1.23"}, RealCase{-1, "-1"},
                                           RealCase{0.005, "0.01"}, RealCase{-0.001, "0"},
                                           RealCase{1.4 * 10, "14"}, RealCase{2.675, "2.68"}));

TEST(Acrobat, NoPagesRefusesBothModesAndWritesNothing)
{
    QTemporaryDir dir;
    TAcrobat pdf;
    EXPECT_FALSE(pdf.BeginRaster(dir.filePath("a.pdf")));
    EXPECT_FALSE(pdf.BeginVector(dir.filePath("a.pdf")));
    EXPECT_FALSE(QFile::exists(dir.filePath("a.pdf")));
    pdf.PageCount = 1;
    EXPECT_FALSE(pdf.BeginRaster(dir.filePath("missing/a.pdf")));
}

TEST(Acrobat, OneRasterPageNumbersItsObjectsAndHeadSection)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("one.pdf");
    TAcrobat pdf;
    pdf.PageCount = 1;
    ASSERT_TRUE(pdf.BeginRaster(path));
    ASSERT_TRUE(pdf.AddBitmapPage(page(40, 30)));
    ASSERT_TRUE(pdf.EndRaster());
    const QByteArray bytes = readAll(path);
    EXPECT_EQ(bytes.left(16), QByteArray("%PDF-1.4\r\x25\xE2\xE3\xCF\xD3\r\n", 16));
    EXPECT_EQ(bytes.mid(172, 10), QByteArray("xref\r4 7 \r"));
    EXPECT_FALSE(bytes.contains("/Linearized"));
    EXPECT_TRUE(bytes.contains("\r6 0 obj\r<< \r/Type /Page "));
    EXPECT_TRUE(bytes.contains("\r5 0 obj\r<< \r/Type /Catalog "));
    EXPECT_TRUE(bytes.contains("/Size 11\r"));
    EXPECT_FALSE(bytes.contains("/Size 4\r"));
    EXPECT_TRUE(bytes.contains("xref\r0 4 \r0000000000 65535 f\r\n"));
    EXPECT_TRUE(bytes.endsWith("startxref\r172\r%%EOF\r"));
    // Every entry is 20 bytes and points at its object.
    const qsizetype head = 172 + 10;
    for (int i = 0; i < 7; ++i) {
        const QByteArray e = bytes.mid(head + 20 * i, 20);
        ASSERT_TRUE(e.endsWith("\r\n")) << i;
        const qint64 at = e.left(10).toLongLong();
        EXPECT_TRUE(bytes.mid(at).startsWith(QByteArray::number(4 + i) + " 0 obj")) << i;
    }
}

TEST(Acrobat, PrevPlaceholderKeepsItsLength)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("prev.pdf");
    TAcrobat pdf;
    pdf.PageCount = 2;
    ASSERT_TRUE(pdf.BeginRaster(path));
    ASSERT_TRUE(pdf.AddBitmapPage(page(40, 30)));
    ASSERT_TRUE(pdf.AddBitmapPage(page(20, 50)));
    ASSERT_TRUE(pdf.EndRaster());
    const QByteArray bytes = readAll(path);
    const qsizetype at = bytes.indexOf("/Prev ");
    ASSERT_GT(at, 0);
    EXPECT_EQ(bytes.at(at + 17), '\r');
    const qint64 main = bytes.mid(at + 6, 11).trimmed().toLongLong();
    EXPECT_TRUE(bytes.mid(main).startsWith("xref\r0 9 \r"));
    // Each page keeps its own size.
    EXPECT_TRUE(bytes.contains("/MediaBox [ 0 0 40 30 ]"));
    EXPECT_TRUE(bytes.contains("/MediaBox [ 0 0 20 50 ]"));
}

TEST(Acrobat, DatesCarryTheLocalOffset)
{
    const QDateTime time(QDate(2024, 3, 5), QTime(6, 7, 8), QTimeZone(-(3 * 3600 + 1800)));
    EXPECT_EQ(TAcrobat::PdfDate(time), QByteArray("D:20240305060708-03'30'"));
    EXPECT_EQ(TAcrobat::XmpDate(time), QByteArray("2024-03-05T06:07:08-03:30"));
}

TEST(Acrobat, NamesEscapeAsTheirCharacterSetNeeds)
{
    EXPECT_EQ(TAcrobat::PdfName("AB", 128), QByteArray("#41#42"));
    EXPECT_EQ(TAcrobat::PdfName("Times New", 0), QByteArray("Times#20New"));
    EXPECT_EQ(TAcrobat::PdfName("a#b", 0), QByteArray("a#23b"));
}
