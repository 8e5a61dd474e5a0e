/*
 * Builds plot documents through the page adders, or by filling items by hand, and compares the
 * text lines they turn into with exact strings, so column widths are part of what is tested. Tests
 * of single items format a page in memory with PlotFileWriter::ItemLines, while tests of whole
 * documents write a file to a path from PlotTestEnv and read it back. A TVanteoLib starts without
 * pages, so tests that draw through CurrentPage call ClearPages first to get one. The last test
 * plays a written file through TWinPlot, which ties the writer to the reader.
 */
#include "PlotFileWriter.h"
#include "PlotFormat.h"
#include "PlotTestSupport.h"
#include "TVanteoLib.h"
#include "TfrmVanteo.h"
#include "WinPlot.h"

#include <QFile>
#include <gtest/gtest.h>

#include <limits>

namespace {

// Splits on CRLF only, so a lone LF would stay inside a line and break the comparison. The piece
// after the final CRLF is empty and gets dropped. A file that can't be opened and an empty file
// both give an empty list.
QStringList fileLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// ItemLines appends to the list, so an item may add no line, one line or several, and the order is
// that of the items on the page.
QStringList pageLines(TVanteoPage& page)
{
    QStringList lines;
    for (int i = 0; i < page.Items.Count(); ++i)
        PlotFileWriter::ItemLines(*page.Items.Item(i), lines);
    return lines;
}

TEST(VanteoLib, PagesAreWrittenWithTheirSeparators)
{
    PlotTestEnv env;
    TVanteoLib doc;
    doc.ClearPages();
    doc.CurrentPage()->AddPaperForm(9, 1, 0);
    doc.CurrentPage()->AddNewPen(1);
    doc.AddPage();
    const QString path = env.path("doc.plt");
    // The second page has no items but still counts: 777 closes each page that has a successor and
    // 999 closes the last one.
    ASSERT_TRUE(doc.WritePlotFile(path));
    EXPECT_EQ(fileLines(path), (QStringList{"FM  9  1  0", "NP   1", "PL    0.00    0.00 777",
                                           "PL    0.00    0.00 999"}));
    // Counts the line ends in the raw bytes, because fileLines gives the same list whether or not
    // the last line is terminated. Four lines with four CRLFs mean that it is.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count("\r\n"), 4);
    // Writing leaves the last page current.
    EXPECT_EQ(doc.CurrentPage(), doc.Pages.GetPage(1));
}

TEST(VanteoLib, InstalledFactoryMakesTheProjectsDocument)
{
    EXPECT_EQ(dynamic_cast<TVanteoLib*>(CreatePlotDocument().get()), nullptr);
    // The factory is shared by the whole process, so the default is checked before the install and
    // put back at the end, or later tests would get this document type.
    InstallVanteoLib();
    EXPECT_NE(dynamic_cast<TVanteoLib*>(CreatePlotDocument().get()), nullptr);
    SetPlotDocumentFactory({});
}

TEST(VanteoLib, NoPagesGiveAnEmptyFile)
{
    PlotTestEnv env;
    // ClearPages is left out on purpose of the check: with no page at all the write succeeds and
    // not even the closing 999 line appears.
    TVanteoLib doc;
    const QString path = env.path("empty.plt");
    ASSERT_TRUE(doc.WritePlotFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.size(), 0);
}

TEST(VanteoLib, AddersClampTheirValues)
{
    TVanteoPage page;
    // Pens outside 1 to 255 fall back to 1 and not to the nearest limit, so 0 and 256 both give 1
    // while 255 stays.
    page.AddNewPen(0);
    page.AddNewPen(256);
    page.AddNewPen(255);
    // Pen 300 becomes 1, the colour parts -1 and 256 become 0 and 128 stays. Each field is three
    // wide, so 0 and 128 run together as "  0128".
    page.AddPenColor(300, -1, 256, 128);
    page.AddPenWidth(2, 0);
    // The corners 3,4 and 1,0 come out as centre 2,2 with half sizes 1 and 2, positive although
    // the corners are given in reverse. The final 300 becomes 0.
    page.AddEllipse(1, 0, 3, 4, 1, 0, 0, 300);
    EXPECT_EQ(pageLines(page),
              (QStringList{"NP   1", "NP   1", "NP 255", "CL  1  0  0128", "PW  2  1",
                           "EL    2.00    2.00    1.00    2.00    0.00   1   0   0"}));
}

TEST(VanteoLib, EmptyTextAddsNothing)
{
    TVanteoPage page;
    page.AddNewPen(1);
    // The pointer is kept to show that an ignored text also leaves the current item alone, not
    // just the count.
    TDrawItem* current = page.CurrentItem;
    page.AddText(QString(), 1, 2, 3, 0);
    EXPECT_EQ(page.Items.Count(), 1);
    EXPECT_EQ(page.CurrentItem, current);
}

TEST(VanteoLib, PageListKeepsAndDropsPages)
{
    TVanteoLib doc;
    doc.ClearPages();
    ASSERT_EQ(doc.Pages.Count(), 1);
    EXPECT_EQ(doc.CurrentPage(), doc.Pages.GetPage(0));
    doc.CurrentPage()->AddNewPen(1);
    // The only page holds a pen and so survives. The page added next is empty and is dropped,
    // after which CurrentPage is null and does not fall back to page 0.
    doc.DropEmptyLastPage();
    EXPECT_EQ(doc.Pages.Count(), 1);
    doc.AddPage();
    doc.DropEmptyLastPage();
    EXPECT_EQ(doc.Pages.Count(), 1);
    EXPECT_EQ(doc.CurrentPage(), nullptr);
    EXPECT_THROW(doc.Pages.GetPage(1), std::out_of_range);
}

TEST(VanteoLib, MovedItemIsWrittenAtItsNewPlace)
{
    TVanteoPage page;
    page.AddNewPen(1);
    page.AddImage(10, "back.png", 1, 2, 3, 4, 0, 0, 0);
    // The image was added last and is therefore the current item. Moving it to index 0 puts its
    // line before the pen's; with two items, index 2 is already out of range.
    page.CurrentItem->SetIndex(0);
    const QStringList lines = pageLines(page);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("IM    1.00    2.00    3.00    4.00"));
    EXPECT_TRUE(lines[0].endsWith("      10 \"back.png\""));
    EXPECT_THROW(page.CurrentItem->SetIndex(2), std::out_of_range);
}

// Fills an item directly, past the adders and their clamping, so a value like -5 reaches the
// writer as it is. Kind and record type are independent here, which lets a test pair them wrongly.
template <typename Record>
TDrawItem* addItem(TVanteoPage& page, int kind, Record record)
{
    TDrawItem* item = page.Items.Add();
    item->Kind = kind;
    item->Data = std::make_unique<Record>(std::move(record));
    return item;
}

TEST(PlotFileWriter, EveryKindHasItsLineLayout)
{
    using namespace PlotFormat;
    TVanteoPage page;
    // One Data_Line serves several kinds: SC writes Code, X and Y, while OF and LS write just X
    // and Y.
    Data_Line line;
    line.Code = 0;
    line.X = 1.5;
    line.Y = 2;
    addItem(page, kSC, line);
    addItem(page, kOF, line);
    addItem(page, kLS, line);
    Data_PenType penType;
    penType.Pen = 3;
    penType.Value = -5;
    addItem(page, kHT, penType);
    addItem(page, kPT, penType);
    Data_PenColor align;
    align.Value1 = 2;
    align.Value2 = 1;
    addItem(page, kTA, align);
    Data_Arc arc;
    arc.Pen = 1;
    arc.FillPen = 2;
    arc.BackPen = 3;
    // The values differ so that the output shows which fields a kind uses: AR and RR write all
    // seven numbers, RE stops after five, and AR leaves out the fill and back pens.
    arc.Reals = {1, 2, 3, 4, 5, 6, 7};
    addItem(page, kAR, arc);
    addItem(page, kRR, arc);
    addItem(page, kRE, arc);
    Data_Text text;
    text.X = 1;
    text.Y = 2;
    text.Width = 3;
    text.Height = 4;
    text.Angle = 5;
    text.Ints = {11, 128, 1, 2, 3};
    text.Text = QStringLiteral("ＭＳ ゴシック");
    addItem(page, kGS, text);
    addItem(page, kSN, text);
    addItem(page, kSY, text);
    // UH, FI and SD produce no line, so the expected list ends with SY.
    addItem(page, kUH, line);
    addItem(page, kFI, line);
    addItem(page, kSD, line);
    EXPECT_EQ(pageLines(page),
              (QStringList{
                  "SC   0    1.50    2.00",
                  "OF    1.50    2.00",
                  "LS    1.50    2.00",
                  "HT  3 -5",
                  "PT  3 -5",
                  "TA  2  1",
                  "AR    1.00    2.00    3.00    4.00    5.00    6.00    7.00   1",
                  "RR    1.00    2.00    3.00    4.00    5.00    6.00    7.00   1   2   3",
                  "RE    1.00    2.00    3.00    4.00    5.00   1   2   3",
                  "GS    1.00    2.00    3.00    4.00    5.00      11 128   1   2   3 "
                  "\"ＭＳ ゴシック\"",
                  "SN \"ＭＳ ゴシック\"",
                  "SY    1.00    2.00    4.00    5.00 \"ＭＳ ゴシック\"",
              }));
}

TEST(PlotFileWriter, ItemWithoutItsRecordWritesNothing)
{
    TVanteoPage page;
    // One item has no record and the other has a record of the wrong type for its kind. Both are
    // skipped without an exception.
    page.Items.Add()->Kind = PlotFormat::kPL;
    addItem(page, PlotFormat::kCL, Data_Line());
    EXPECT_TRUE(pageLines(page).isEmpty());
}

TEST(PlotFileWriter, NumbersAreKeptInsideTheirColumns)
{
    TVanteoPage page;
    // Coordinates have eight columns with two decimals, so 123456 is held at 99999.99 and -20000
    // at -9999.99. The code after them has four columns, which holds 30000 at 9999.
    page.AddLine(2, 123456, -20000);
    page.AddLine(30000, 1, 1);
    EXPECT_EQ(pageLines(page), (QStringList{"PL99999.99-9999.99   2", "PL    1.00    1.009999"}));
}

TEST(PlotFileWriter, ItemWithANonFiniteNumberIsLeftOutWhole)
{
    TVanteoPage page;
    page.AddLine(3, 1, 1);
    page.AddLine(2, std::numeric_limits<double>::quiet_NaN(), 1);
    page.AddText("ok", 1, 2, 3, std::numeric_limits<double>::infinity());
    // One bad point drops the whole block, header included. The header states the number of
    // points, so leaving out a single member would make the two disagree.
    TDrawItem* block = page.Items.Add();
    block->Kind = PlotFormat::kPY;
    auto points = std::make_unique<Data_PointList>();
    points->Pen = 1;
    points->Points = {{0, 0}, {std::numeric_limits<double>::quiet_NaN(), 1}};
    block->Data = std::move(points);
    page.AddLine(2, 5, 5);
    EXPECT_EQ(pageLines(page), (QStringList{"PL    1.00    1.00   3", "PL    5.00    5.00   2"}));
}

TEST(PlotFileWriter, PointListsWriteHeaderAndMembers)
{
    TVanteoPage page;
    for (int kind : {PlotFormat::kPO, PlotFormat::kBE}) {
        TDrawItem* item = page.Items.Add();
        item->Kind = kind;
        auto points = std::make_unique<Data_PointList>();
        points->Pen = 2;
        points->FillPen = 3;
        points->BackPen = 4;
        // Two points give a header starting with the count 2, then one line for each point under
        // the same mark. PO adds the fill and back pens to its header, BE just the pen.
        points->Points = {{1, 2}, {3, 4}};
        item->Data = std::move(points);
    }
    EXPECT_EQ(pageLines(page),
              (QStringList{"PO     2   2   3   4", "PO    1.00    2.00", "PO    3.00    4.00",
                           "BE     2   2", "BE    1.00    2.00", "BE    3.00    4.00"}));
}

TEST(PlotFileWriter, QuotedTextReadsBackWhole)
{
    PlotTestEnv env;
    TVanteoLib doc;
    doc.ClearPages();
    doc.CurrentPage()->AddText("say \"hi\"", 10, 20, 5, 0);
    const QString path = env.path("quote.plt");
    ASSERT_TRUE(doc.WritePlotFile(path));
    const QStringList lines = fileLines(path);
    ASSERT_FALSE(lines.isEmpty());
    // Quotes inside the text are doubled on writing, so "hi" ends in three quotes, two for its own
    // and one that closes the operand. TextOperand undoes the doubling.
    EXPECT_TRUE(lines[0].endsWith(" \"say \"\"hi\"\"\""));
    EXPECT_EQ(PlotFormat::TextOperand(lines[0], 35), "say \"hi\"");
}

TEST(PlotFileWriter, MissingFolderGivesFalseAndNoFile)
{
    PlotTestEnv env;
    TVanteoLib doc;
    doc.ClearPages();
    doc.CurrentPage()->AddNewPen(1);
    const QString path = env.path("missing/doc.plt");
    EXPECT_FALSE(doc.WritePlotFile(path));
    EXPECT_FALSE(QFile::exists(path));
}

TEST(PlotFileWriter, WrittenDocumentPlaysWithoutFaults)
{
    PlotTestEnv env;
    TVanteoLib doc;
    doc.ClearPages();
    for (int p = 0; p < 3; ++p) {
        // ClearPages already made the first page; adding one for p = 0 too would give four pages.
        if (p > 0)
            doc.AddPage();
        TVanteoPage* page = doc.CurrentPage();
        page->AddPaperForm(9, 1, 1);
        page->AddNewPen(1);
        page->AddPenColor(1, 200, 0, 0);
        page->AddLine(3, 10, 10);
        page->AddLine(2, 50 + p * 10, 60);
        page->AddText(QStringLiteral("Page %1 \"x\"").arg(p + 1), 10, 100, 5, 0);
        page->AddEllipse(1, 0, 20, 20, 40, 30, 0, 1);
    }
    const QString path = env.path("three.plt");
    ASSERT_TRUE(doc.WritePlotFile(path));
    TWinPlot counter;
    EXPECT_EQ(counter.CountPages(path), 3);
    TWinPlot plot;
    QImage page;
    // The target image and the unit are set before the draw call. A result of 0 alone would not
    // show that anything was drawn, hence the ink check and the fault count of the log.
    plot.Bitmap = &page;
    plot.Unit = 3;
    ASSERT_EQ(plot.DrawToBitmap(path, 2), 0);
    EXPECT_FALSE(InkBox(page).isEmpty());
    EXPECT_EQ(TfrmVanteo::FaultCount(plot.Log), 0) << plot.Log.join('\n').toStdString();
}

} // namespace
