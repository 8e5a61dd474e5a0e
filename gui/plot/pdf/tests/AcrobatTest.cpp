/*
 * Checks the PDF writer mostly through the bytes it leaves on disk: a document is written into a
 * temporary directory, ended, read back whole and searched for literal fragments and offsets. The
 * page count has to be set before a Begin call, and the file is read only after the matching End
 * call, because the head area is filled in last. Raster tests share rasterPdf. The canvas cases go
 * through drawnPage, which cuts out the first page's drawing operators. Number, date and name
 * formatting is checked directly on the static functions.
 */
#include "TAcrobat.h"

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A file that cannot be opened reads as an empty array, so a document that was never written fails
// the comparisons that follow.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QImage page(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB888);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::red);
    return image;
}

// A raster document of pages of these sizes.
QByteArray rasterPdf(const QString& path, const std::vector<QSize>& sizes)
{
    TAcrobat pdf;
    pdf.PageCount = int(sizes.size());
    if (!pdf.BeginRaster(path))
        return QByteArray();
    for (const QSize& size : sizes)
        pdf.AddBitmapPage(page(size.width(), size.height()));
    // Ending the document completes the head area, so reading before this call would miss the
    // first cross-reference section.
    pdf.EndRaster();
    return readAll(path);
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
    // With a page to write, the directory that does not exist is what makes the next call refuse.
    pdf.PageCount = 1;
    EXPECT_FALSE(pdf.BeginRaster(dir.filePath("missing/a.pdf")));
}

TEST(Acrobat, OneRasterPageNumbersItsObjectsAndHeadSection)
{
    QTemporaryDir dir;
    const QByteArray bytes = rasterPdf(dir.filePath("one.pdf"), {QSize(40, 30)});
    EXPECT_EQ(bytes.left(16), QByteArray("%PDF-1.4\r\x25\xE2\xE3\xCF\xD3\r\n", 16));
    // The head section starts at byte 172 and lists seven objects from number 4 on, so the numbers
    // end at 10 and the size is 11.
    EXPECT_EQ(bytes.mid(172, 10), QByteArray("xref\r4 7 \r"));
    EXPECT_FALSE(bytes.contains("/Linearized"));
    EXPECT_TRUE(bytes.contains("\r6 0 obj\r<< \r/Type /Page "));
    EXPECT_TRUE(bytes.contains("\r5 0 obj\r<< \r/Type /Catalog "));
    EXPECT_TRUE(bytes.contains("/Size 11\r"));
    // The main section has four entries, 0 to 3, but that count must not turn up as the size in a
    // trailer.
    EXPECT_FALSE(bytes.contains("/Size 4\r"));
    EXPECT_TRUE(bytes.contains("xref\r0 4 \r0000000000 65535 f\r\n"));
    // The last startxref names the head section at 172, not the main one. A reader starts there
    // and reaches the main section through the trailer.
    EXPECT_TRUE(bytes.endsWith("startxref\r172\r%%EOF\r"));
    // Every entry is 20 bytes and points at its object.
    const qsizetype head = 172 + 10;
    // The section's heading takes 10 bytes, so entry 0 starts at 182. Entry 2, at 222, belongs to
    // object 6, the page.
    for (int i = 0; i < 7; ++i) {
        const QByteArray e = bytes.mid(head + 20 * i, 20);
        ASSERT_TRUE(e.endsWith("\r\n")) << i;
        // The first ten digits of an entry are the byte offset of its object.
        const qint64 at = e.left(10).toLongLong();
        EXPECT_TRUE(bytes.mid(at).startsWith(QByteArray::number(4 + i) + " 0 obj")) << i;
    }
}

TEST(Acrobat, PrevPlaceholderKeepsItsLength)
{
    QTemporaryDir dir;
    const QByteArray bytes = rasterPdf(dir.filePath("prev.pdf"), {QSize(40, 30), QSize(20, 50)});
    const qsizetype at = bytes.indexOf("/Prev ");
    ASSERT_GT(at, 0);
    // The key with its space takes 6 bytes and the number a field of 11, so the CR stands at 17.
    // The width has to stay fixed because the number is filled in once the main section's place is
    // known, and a shorter text would shift the offsets after it.
    EXPECT_EQ(bytes.at(at + 17), '\r');
    const qint64 main = bytes.mid(at + 6, 11).trimmed().toLongLong();
    // With two pages the main section covers objects 0 to 8, where one page gave 0 to 3.
    EXPECT_TRUE(bytes.mid(main).startsWith("xref\r0 9 \r"));
    // Each page keeps its own size.
    EXPECT_TRUE(bytes.contains("/MediaBox [ 0 0 40 30 ]"));
    EXPECT_TRUE(bytes.contains("/MediaBox [ 0 0 20 50 ]"));
}

TEST(Acrobat, DatesCarryTheLocalOffset)
{
    // The offset is -12600 seconds, three and a half hours behind UTC. The sign stands once in
    // front, and the minutes are written as a plain 30.
    const QDateTime time(QDate(2024, 3, 5), QTime(6, 7, 8), QTimeZone(-(3 * 3600 + 1800)));
    EXPECT_EQ(TAcrobat::PdfDate(time), QByteArray("D:20240305060708-03'30'"));
    EXPECT_EQ(TAcrobat::XmpDate(time), QByteArray("2024-03-05T06:07:08-03:30"));
}

TEST(Acrobat, NamesEscapeAsTheirCharacterSetNeeds)
{
    // For character set 128 even plain letters are written as hex, A being 41. For set 0 the
    // letters stay, while the space becomes #20 and the number sign #23, since that sign itself
    // introduces an escape.
    EXPECT_EQ(TAcrobat::PdfName("AB", 128), QByteArray("#41#42"));
    EXPECT_EQ(TAcrobat::PdfName("Times New", 0), QByteArray("Times#20New"));
    EXPECT_EQ(TAcrobat::PdfName("a#b", 0), QByteArray("a#23b"));
}

namespace {

// The first page's content stream after drawing on a one-page vector document.
QByteArray drawnPage(const std::function<void(TAcroCanvas&)>& draw, TAcrobat* keep = nullptr)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("v.pdf");
    TAcrobat local;
    // A caller that wants to look at the canvas afterwards passes its own writer, since the local
    // one is gone on return.
    TAcrobat& pdf = keep ? *keep : local;
    pdf.PageCount = 1;
    pdf.MediaWidth = 100;
    pdf.MediaHeight = 100;
    if (!pdf.BeginVector(path))
        return QByteArray();
    // Gives the LineTo cases their starting point, seen as "0 0 m" in the expected text.
    pdf.Canvas().MoveTo(0, 0);
    draw(pdf.Canvas());
    pdf.EndVector();
    const QByteArray bytes = readAll(path);
    // The marker is 8 bytes long, so the result begins with the first byte of the content.
    const qsizetype start = bytes.indexOf("stream\r\n") + 8;
    return bytes.mid(start, bytes.indexOf("endstream", start) - start);
}

} // namespace

// Each text in holds must occur somewhere in the page and none in lacks may. Their order is not
// checked. The name becomes part of the test's name, so it must be unique and made of letters and
// digits.
struct CanvasCase {
    const char* name;
    std::function<void(TAcroCanvas&)> draw;
    std::vector<const char*> holds;
    std::vector<const char*> lacks;
};

class AcroCanvasTest : public ::testing::TestWithParam<CanvasCase> {};

TEST_P(AcroCanvasTest, WritesItsOperators)
{
    const QByteArray page = drawnPage(GetParam().draw);
    for (const char* text : GetParam().holds)
        EXPECT_TRUE(page.contains(text)) << text << "\n" << page.toStdString();
    for (const char* text : GetParam().lacks)
        EXPECT_FALSE(page.contains(text)) << text << "\n" << page.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AcroCanvasTest,
    ::testing::Values(
        CanvasCase{"pageWithoutTexts", [](TAcroCanvas&) {}, {}, {"BT", "ET"}},
        CanvasCase{"parenthesesEscaped", [](TAcroCanvas& c) { c.TextOut(1, 2, "a(b)c"); },
                   {"BT\r", "(a\\(b\\)c) Tj\r", "ET\r"}, {}},
        CanvasCase{"doubleByteTextAsHex",
                   [](TAcroCanvas& c) {
                       // In this character set the kana is the two bytes 82 A0, written as a hex
                       // string in angle brackets.
                       c.Font.CharSet = 128;
                       c.TextOut(1, 2, QStringLiteral("あ"));
                   },
                   {"<82A0> Tj"}, {}},
        CanvasCase{"textAt900",
                   [](TAcroCanvas& c) {
                       // Angles count in tenths of a degree, so 900 is a quarter turn with cosine
                       // 0 and sine 1. The case at angle 0 also makes sure that a negated zero
                       // sine is not written as -0.
                       c.TextAngle = 900;
                       c.TextOut(5, 6, "x");
                   },
                   {"0 1 -1 0 5 6 Tm"}, {}},
        CanvasCase{"textAt0", [](TAcroCanvas& c) { c.TextOut(5, 6, "x"); }, {"1 0 0 1 5 6 Tm"},
                   {"-0 "}},
        CanvasCase{"fontSize10", [](TAcroCanvas& c) {
                       c.Font.Size = 10;
                       c.TextOut(5, 6, "x");
                   },
                   {"/F0 14 Tf"}, {}},
        CanvasCase{"boxCentreAndRadii", [](TAcroCanvas& c) { c.Rectangle(10, 10, 20, 30); },
                   {"1 0 0 1 15 20 cm", "-4.5 -9.5 m", "4.5 9.5 l", "\rb\r"}, {}},
        CanvasCase{"boxCornersSwapped", [](TAcroCanvas& c) { c.Rectangle(20, 30, 10, 10); },
                   {"1 0 0 1 15 20 cm", "-4.5 -9.5 m"}, {}},
        CanvasCase{"cornerWidthClamped",
                   [](TAcroCanvas& c) { c.RoundRect(0, 0, 10, 10, 50, 4); }, {"-0.5 -4.5 l"},
                   {}},
        CanvasCase{"dashHalfAwayFromZero",
                   [](TAcroCanvas& c) {
                       c.Pen.Style = TAcroCanvas::psDash;
                       // The length of 7.5 is written as 8, while the gap stays 5.
                       c.DashLength = 7.5;
                       c.LineTo(10, 10);
                   },
                   {"[8 5] 0 d"}, {}},
        CanvasCase{"creationDash",
                   [](TAcroCanvas& c) {
                       // DashLength is left alone here, so the 30 is the value a new canvas starts
                       // with.
                       c.Pen.Style = TAcroCanvas::psDash;
                       c.LineTo(10, 10);
                   },
                   {"[30 5] 0 d"}, {}},
        CanvasCase{"unknownPenStyleWritesNoDash",
                   [](TAcroCanvas& c) {
                       c.Pen.Style = 9;
                       c.LineTo(10, 10);
                   },
                   {"0 0 m\r10 10 l\rS\r"}, {" d\r"}},
        CanvasCase{"clearPolygonClosedAndStroked",
                   [](TAcroCanvas& c) {
                       // A clear brush leaves the path closed and stroked with s. The filled
                       // polygon uses b*, which also fills by the even-odd rule.
                       c.SetBrush({QColor(0, 0, 0), TAcroCanvas::bsClear, {}});
                       c.Polygon({{0, 0}, {10, 0}, {10, 10}});
                   },
                   {"\rs\r"}, {"b*"}},
        CanvasCase{"filledPolygonEvenOdd",
                   [](TAcroCanvas& c) { c.Polygon({{0, 0}, {10, 0}, {10, 10}}); },
                   {"1 1 1 rg ", "\rb*\r"}, {}},
        CanvasCase{"hatchSharedAcrossColours",
                   [](TAcroCanvas& c) {
                       // The colour is given along with the pattern name when it is selected, so
                       // two colours of one hatch share P0 and no P1 is made.
                       c.SetBrush({QColor(255, 0, 0), TAcroCanvas::bsCross, {}});
                       c.Ellipse(0, 0, 10, 10);
                       c.SetBrush({QColor(0, 0, 255), TAcroCanvas::bsCross, {}});
                       c.Ellipse(0, 0, 10, 10);
                   },
                   {"/Cs1 cs", "1 0 0 /P0 scn", "0 0 1 /P0 scn"}, {"/P1"}},
        CanvasCase{"negativeSweepTurnedPositive",
                   [](TAcroCanvas& c) { c.Arc(0, 0, 101, 101, 1.0f, 0.5f); }, {"\rS\rQ"},
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AcroCanvas, FontsAreKeptByNameAndCharacterSet)
{
    TAcrobat pdf;
    drawnPage(
        [](TAcroCanvas& c) {
            c.TextOut(0, 0, "a");
            c.Font.CharSet = 128;
            c.TextOut(0, 0, QStringLiteral("縦"));
            c.TextOut(0, 0, QStringLiteral("断"));
        },
        &pdf);
    // The third text reuses the entry for set 128, which leaves two fonts. The check must stop the
    // test, as the next line reads index 1.
    ASSERT_EQ(pdf.Canvas().FontTable().size(), 2u);
    EXPECT_EQ(pdf.Canvas().FontTable()[1].CharSet, 128);
}

TEST(Acrobat, VectorPagesKeepFontsAndBreakTheKidList)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("eleven.pdf");
    TAcrobat pdf;
    pdf.PageCount = 11;
    pdf.MediaWidth = 50;
    pdf.MediaHeight = 60;
    ASSERT_TRUE(pdf.BeginVector(path));
    pdf.Canvas().TextOut(1, 1, "x");
    pdf.EndVectorPage();
    // The other pages are never drawn: each is written empty.
    ASSERT_TRUE(pdf.EndVector());
    const QByteArray bytes = readAll(path);
    // The space after Page keeps the page tree's /Pages out of the count.
    EXPECT_EQ(bytes.count("/Type /Page "), 11);
    // Every page names the font; the first also uses it.
    EXPECT_EQ(bytes.count("/F0 "), 12);
    EXPECT_TRUE(bytes.contains(" 0 R \r] ") || bytes.contains(" 0 R  \r"));
    const qsizetype kids = bytes.indexOf("/Kids [ ");
    const QByteArray list = bytes.mid(kids, bytes.indexOf("] ", kids) - kids);
    // Eleven references are broken onto a second line exactly once.
    EXPECT_EQ(list.count('\r'), 1);
    EXPECT_EQ(bytes.mid(172, 5), QByteArray("xref\r"));
    EXPECT_TRUE(bytes.endsWith("startxref\r172\r%%EOF\r"));
    // A reference to object 0 would mean a number that was never assigned. The leading non-digit
    // lets 10 0 R pass.
    EXPECT_FALSE(QString::fromLatin1(bytes).contains(QRegularExpression("[^0-9]0 0 R")));
}

TEST(Acrobat, ResourcesOfAPlainVectorPage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plain.pdf");
    TAcrobat pdf;
    pdf.PageCount = 1;
    ASSERT_TRUE(pdf.BeginVector(path));
    pdf.Canvas().MoveTo(0, 0);
    ASSERT_TRUE(pdf.EndVector());
    // The dictionary is matched through to its end, so a page without texts or hatches must carry
    // no font or pattern entry.
    EXPECT_TRUE(readAll(path).contains("5 0 obj\r<< \r/ProcSet [ /PDF /Text ] \r>> \rendobj\r"));
}
