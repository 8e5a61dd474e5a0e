/*
 * Plays small plot files written on the spot through TWinPlot and checks the return code, the run
 * log, the drawn commands and the state left in the plot. A typical test writes its lines through
 * PlotTestEnv, hands the file to DrawToTarget with a RecordingTarget, and then reads the target's
 * lists beside the plot's own fields. Text lines use fixed columns, so the spaces inside the
 * string literals are part of the test data. The target's kind has to be set before the play,
 * because the expected scale and page-end behaviour depend on it. A few tests go through
 * DrawToBitmap with a real QImage or call a TWinPlot method directly.
 */
#include "PlotTestSupport.h"

#include "PlotDrawer.h"
#include "PlotFormat.h"
#include "PlotTarget.h"
#include "WinPlot.h"

#include <QImage>

#include <gtest/gtest.h>

#include <set>

namespace {

// A printer-like target that records what is drawn instead of drawing it.
class RecordingTarget : public TPlotTarget, public TPlotDrawer {
public:
    int DeviceKind() const override { return kind; }
    bool Begin(TWinPlot& plot) override
    {
        // No paper is consulted here: the page is fixed at 472 by 677, the same size that
        // GetPaperBitmapSize is expected to give for an upright page.
        plot.PageWidth = 472;
        plot.PageHeight = 677;
        return true;
    }
    // The target is its own drawer, so page events and drawing calls end up in one object and a
    // test has a single place to look.
    TPlotDrawer* Drawer() override { return this; }
    void ClearBackground(TWinPlot&) override {}
    bool PageEnd(TWinPlot&) override
    {
        // Counts every call, whatever the kind, but returns true for kind 2 alone. Tests that
        // expect a play to stop after its page set kind to 1.
        ++pageEnds;
        return kind == 2;
    }
    void ApplyPaperForm(TWinPlot&) override { ++paperForms; }
    void End(TWinPlot&) override {}

    void SelectPen(TWinPlot&, int) override {}
    void SetFontFace(TWinPlot&, const QString& face) override { fontFace = face; }
    QString FontFace() const override { return fontFace; }
    void ResetPosition(TWinPlot&) override {}
    void DrawLine(TWinPlot& plot) override
    {
        // Pen-up moves (code 3) also arrive here, so only code 2 marks a row as drawn. Adding 0.5
        // before the cast rounds a non-negative Y to the nearest row, so a scaled value a hair
        // under 6 still counts as 6.
        if (plot.Cmd.Code == 2)
            lineYs.insert(int(plot.Cmd.Y + 0.5));
        // Stores the command by value, because plot.Cmd is the plot's working command and changes
        // as the play goes on.
        lines.push_back(plot.Cmd);
    }
    void DrawText(TWinPlot& plot) override { texts.push_back(plot.Cmd); }
    void DrawOutlineText(TWinPlot& plot) override { texts.push_back(plot.Cmd); }
    // Polygons and curves share one list, since both come from multi-line blocks; a test on blocks
    // need not know which of the two calls was made.
    void DrawPolygon(TWinPlot& plot) override { blocks.push_back(plot.Cmd); }
    void DrawBezier(TWinPlot& plot) override { blocks.push_back(plot.Cmd); }
    void DrawBox(TWinPlot& plot) override { shapes.push_back(plot.Cmd); }
    void DrawArc(TWinPlot& plot) override { shapes.push_back(plot.Cmd); }
    void DrawImage(TWinPlot& plot) override { images.push_back(plot.Cmd); }
    // Reports that no measurement is available and leaves the size argument untouched.
    bool MeasureText(const QString&, int, bool, QSizeF&) const override { return false; }

    int kind = 2;
    int pageEnds = 0;
    int paperForms = 0;
    QString fontFace = "Tahoma";
    // A set sorts the rows and merges repeats, so it shows which pages were drawn but not in what
    // order or how often.
    std::set<int> lineYs;
    std::vector<TPlotCommand> lines, texts, blocks, shapes, images;
};

QString PL(double x, double y, int code)
{
    // Pads to the columns of a PL line: two letters, two 8-character numbers and a 4-character
    // code, 22 characters in all. PL(10, 2, 2) gives "PL   10.00    2.00   2". A number wider than
    // its field would push the later fields out of place.
    return QString::asprintf("PL%8.2f%8.2f%4d", x, y, code);
}

// A file of n pages; page k draws one line at y = k.
QStringList pagesFile(int n, bool end999 = true)
{
    QStringList lines;
    for (int k = 1; k <= n; ++k) {
        lines << PL(0, k, 3) << PL(10, k, 2);
        // The page end stands between pages only, so the last page is closed by the 999 line or,
        // with end999 false, by the end of the file. For n = 3 there are two 777 lines.
        if (k < n)
            lines << PL(0, 0, 777);
    }
    if (end999)
        lines << PL(0, 0, 999);
    return lines;
}

} // namespace

// The count follows content rather than end marks: a 777 with nothing after it opens no further
// page, and an empty file still counts as one page.
TEST(PlotPages, CountsPagesAsTheFileEndsThem)
{
    PlotTestEnv env;
    struct Case {
        const char* name;
        QStringList lines;
        int pages;
    };
    QStringList emptyLast = pagesFile(2, false);
    emptyLast << PL(0, 0, 777);
    // Page 1 is followed by 999, then 777 and another line. The expected count of 2 means that
    // counting does not stop at 999, or the result would be 1.
    QStringList stopInMiddle = pagesFile(1, false);
    stopInMiddle << PL(0, 0, 999) << PL(0, 0, 777) << PL(0, 1, 3) << PL(10, 1, 2);
    const Case cases[] = {
        {"three", pagesFile(3), 3},
        {"emptyLast", emptyLast, 2},
        {"noPageEnd", pagesFile(1, false), 1},
        {"afterStop", stopInMiddle, 2},
        {"empty", QStringList(), 1},
    };
    for (const Case& c : cases) {
        TWinPlot plot;
        EXPECT_EQ(plot.CountPages(env.write(QString(c.name) + ".plt", c.lines)), c.pages)
            << c.name;
    }
}

// One play of the six-page file. The list is used with page -1; drawn is compared only when result
// is 0, so failing cases leave it empty.
struct PageListCase {
    const char* name;
    int page;
    const char* list;
    std::set<int> drawn;
    int result;
    bool syntaxMessage;
};

class PlotPageList : public ::testing::TestWithParam<PageListCase> {};

TEST_P(PlotPageList, DrawsTheListedPages)
{
    const PageListCase& c = GetParam();
    PlotTestEnv env;
    const QString file = env.write("pages.plt", pagesFile(6));
    TWinPlot plot;
    RecordingTarget target;
    EXPECT_EQ(plot.DrawToTarget(target, file, c.page, c.list), c.result);
    if (c.result == 0) {
        std::set<int> drawn;
        for (int y : target.lineYs)
            drawn.insert(y);
        EXPECT_EQ(drawn, c.drawn);
    }
    // contains() on a string list matches a whole entry, so the log must hold exactly this text,
    // with the complete list as it was passed and no line number in front.
    const QString message = QStringLiteral(" PageString Syntax -> ") + c.list;
    EXPECT_EQ(plot.Log.contains(message), c.syntaxMessage) << plot.Log.join("\n").toStdString();
}

// The cases fix how faulty lists are treated. A bad item ahead of a good last one is logged and
// skipped: "1-2-3,6" still draws page 6. When the last item is bad, as in "1," or "1,x", the play
// fails with -1. A reversed range is no error but draws only its two ends, so "5-3" gives 3 and 5
// without 4. The range up to 2000000000 draws just the pages that exist.
INSTANTIATE_TEST_SUITE_P(
    Lists, PlotPageList,
    ::testing::Values(PageListCase{"all", 0, "", {1, 2, 3, 4, 5, 6}, 0, false},
                      PageListCase{"single", 2, "", {2}, 0, false},
                      PageListCase{"listAndRange", -1, "1,3-5", {1, 3, 4, 5}, 0, false},
                      PageListCase{"reversedRange", -1, "5-3", {3, 5}, 0, false},
                      PageListCase{"overlappingRanges", -1, "4-5,1-2,2-4", {1, 2, 3, 4, 5}, 0,
                                   false},
                      PageListCase{"rangeFarPastTheEnd", -1, "2-2000000000", {2, 3, 4, 5, 6},
                                   0, false},
                      PageListCase{"emptyItem", -1, "1,,2", {1, 2}, 0, true},
                      PageListCase{"leadingSeparator", -1, ",4", {4}, 0, true},
                      PageListCase{"twoDashes", -1, "1-2-3,6", {6}, 0, true},
                      PageListCase{"trailingSeparator", -1, "1,", {}, -1, true},
                      PageListCase{"notANumber", -1, "1,x", {}, -1, true},
                      PageListCase{"emptyList", -1, "", {1, 2, 3, 4, 5, 6}, 0, false}),
    [](const auto& info) { return info.param.name; });

TEST(PlotPages, PrinterStartsANewPageAfterEachListedPage)
{
    PlotTestEnv env;
    const QString file = env.write("three.plt", pagesFile(3));
    TWinPlot plot;
    RecordingTarget target;
    // Page 3 is in the file but not in the list, so both the page-end count and the drawn rows
    // must stop at 2.
    ASSERT_EQ(plot.DrawToTarget(target, file, -1, "1-2"), 0);
    EXPECT_EQ(target.pageEnds, 2);
    EXPECT_EQ(target.lineYs, (std::set<int>{1, 2}));
    EXPECT_EQ(plot.FileName, file);
}

// FM and SC stand on page 1 while page 2 is the one played, so skipping a page must still apply
// its settings. With kind 1 the second scale, 3.00, is in force and the line at y = 2 lands on row
// 6. One page end shows that page 3 is not reached.
TEST(PlotPages, BitmapStopsAtTheEndOfItsPageAndKeepsTheHeadOfTheFile)
{
    PlotTestEnv env;
    QStringList lines;
    lines << "FM  9  1  0" << "SC   0    2.00    3.00";
    lines << pagesFile(3);
    const QString file = env.write("head.plt", lines);
    TWinPlot plot;
    RecordingTarget target;
    target.kind = 1;
    ASSERT_EQ(plot.DrawToTarget(target, file, 2, ""), 0);
    EXPECT_EQ(target.paperForms, 1);
    EXPECT_DOUBLE_EQ(plot.CoordScale, 3.0);
    EXPECT_EQ(target.lineYs, (std::set<int>{6}));
    EXPECT_EQ(target.pageEnds, 1);
}

TEST(PlotRunLog, ListsBadLinesWithTheirNumbers)
{
    PlotTestEnv env;
    const QStringList lines = {
        "XX bad",
        "PL   10.00",
        "SY   10.00   10.00    0.00    0.00 \"abc\"",
        "EL   10.00   10.00    0.00    5.00    0.00   1   1   0",
        "PL 9000.00   10.00   2",
        "",
        "// comment",
        "pl   10.00   10.00   2",
        "PL   1x.00   10.00   2",
        "PL    0.00    0.00 777",
        "PL   10.00   10.00   3",
        "PL    0.00    0.00 999",
    };
    const QString file = env.write("bad.plt", lines);
    TWinPlot plot;
    RecordingTarget target;
    ASSERT_EQ(plot.DrawToTarget(target, file, 0, ""), 0);
    // The whole log is compared, so entry order and odd spacing count too: "(4)Data" has no space
    // after the bracket and the PlotEnd entries end in a blank.
    const QStringList expected = {
        "** VanteoVersion 1.6.0.0 ** ReadStart : " + file,
        "(1) IrregularCommand -> XX bad",
        "(2) SyntaxError -> PL   10.00",
        "(3) String Height = 0",
        "(4)Data Height or Width = 0",
        "(5) Draw OutSide PaperArea -> PL 9000.00   10.00   2",
        "(8) IrregularCommand -> pl   10.00   10.00   2",
        "(9) SyntaxError -> PL   1x.00   10.00   2",
        "(10) PlotEnd of (777) ",
        "(12) PlotEnd of (999) ",
    };
    EXPECT_EQ(plot.Log, expected);
}

// Control lines are logged with their numbers even when they are valid. The end-of-file entry
// carries the number of the last line read, 4. YUp takes the third number of the FM line, here 1.
TEST(PlotRunLog, EndOfFileAndDirectControlLines)
{
    PlotTestEnv env;
    const QStringList lines = {"FM  9  1  1", "SC   3", "OF   10.00   10.00",
                               "PL   10.00   10.00   3"};
    const QString file = env.write("eof.plt", lines);
    TWinPlot plot;
    RecordingTarget target;
    ASSERT_EQ(plot.DrawToTarget(target, file, 0, ""), 0);
    const QStringList expected = {
        "** VanteoVersion 1.6.0.0 ** ReadStart : " + file,
        "(1) PaperForm DirectControl ",
        "(2) DrawScale DirectControl ",
        "(3) MoveOffset DirectControl",
        "(4) PlotEnd of (Eof) ",
    };
    EXPECT_EQ(plot.Log, expected);
    EXPECT_EQ(plot.YUp, 1);
}

TEST(PlotRunLog, StopsListingAfterFiftyEntries)
{
    PlotTestEnv env;
    QStringList lines;
    for (int i = 0; i < 60; ++i)
        lines << "XX";
    lines << "PO     3" << "XX";  // a fatal error after the limit adds nothing
    const QString file = env.write("many.plt", lines);
    TWinPlot plot;
    RecordingTarget target;
    ASSERT_EQ(plot.DrawToTarget(target, file, 0, ""), 0);
    // The ReadStart entry counts towards the fifty: index 0 is that entry, 1 to 49 are the first
    // 49 bad lines, and index 50 is the closing notice. The play itself still returns 0.
    ASSERT_EQ(plot.Log.size(), 51);
    EXPECT_EQ(plot.Log[49], "(49) IrregularCommand -> XX");
    EXPECT_EQ(plot.Log[50], " ... TooMany Errors ListingStoped");
}

TEST(PlotRunLog, UnreadableFileFailsThePlay)
{
    PlotTestEnv env;
    TWinPlot plot;
    QImage page;
    plot.Bitmap = &page;
    // The file is never written, so opening it must fail. The entry has number 0 because no line
    // was read, and only its beginning is compared.
    EXPECT_EQ(plot.DrawToBitmap(env.path("missing.plt"), 0, ""), -1);
    ASSERT_EQ(plot.Log.size(), 2);
    EXPECT_TRUE(plot.Log[1].startsWith("(0) PlotFile Not Opened -> "));
}

struct BlockCase {
    const char* name;
    QStringList lines;
    QStringList tail;  // expected last log lines
    int blocks;
};

class PlotBlocks : public ::testing::TestWithParam<BlockCase> {};

// Every case gets one more line at Y = 20 after its block. Whether that row is drawn tells a
// killed play from one that merely logged an error, as the return code is 0 either way.
TEST_P(PlotBlocks, ReadsOrKillsTheBlock)
{
    const BlockCase& c = GetParam();
    PlotTestEnv env;
    QStringList lines = c.lines;
    lines << PL(10, 20, 3) << PL(20, 20, 2);
    const QString file = env.write("block.plt", lines);
    TWinPlot plot;
    RecordingTarget target;
    ASSERT_EQ(plot.DrawToTarget(target, file, 0, ""), 0);
    EXPECT_EQ(int(target.blocks.size()), c.blocks);
    ASSERT_GE(plot.Log.size(), c.tail.size());
    // Only the last entries are compared, as many as the case lists, so the ReadStart entry with
    // its varying path stays out of the table.
    EXPECT_EQ(plot.Log.mid(plot.Log.size() - c.tail.size()), c.tail)
        << plot.Log.join("\n").toStdString();
    const bool killed = c.tail.last() == "Procedure Killed";
    EXPECT_EQ(target.lineYs.empty(), killed);
}

// Line numbers include the two lines the test appends: "complete" has six of its own, hence (8) at
// the end of the file. A bad member is logged and does not count towards the total, while a wrong
// type, a short member or another command before the count is reached kills the play. In
// "overMember" the block is already full and drawn when the extra member arrives, so one block is
// recorded although the play is killed. A zero count is a plain syntax error; a negative or huge
// one is fatal.
INSTANTIATE_TEST_SUITE_P(
    Blocks, PlotBlocks,
    ::testing::Values(
        BlockCase{"complete",
                  {"PO     3   1   2   0", "PO   10.00   10.00", "", "// between members",
                   "PO   20.00   10.00", "PO   20.00   20.00"},
                  {"(8) PlotEnd of (Eof) "}, 1},
        BlockCase{"fewMembers",
                  {"PO     3   1   2   0", "PO   10.00   10.00", "PO   20.00   10.00",
                   "NP   1"},
                  {"(4) Few Member -> NP   1", "Procedure Killed"}, 0},
        BlockCase{"irregularType",
                  {"PO     2   1   2   0", "PO   10.00   10.00", "PY   20.00   10.00"},
                  {"(3) IrregularType in Member -> PY   20.00   10.00", "Procedure Killed"}, 0},
        BlockCase{"memberLength",
                  {"PY     2   1", "PY   10.00   10.00", "PY   20.00"},
                  {"(3) Few Member -> PY   20.00", "Procedure Killed"}, 0},
        BlockCase{"overMember",
                  {"PY     1   1", "PY   10.00   10.00", "PY   20.00   10.00"},
                  {"(3) OverMember -> PY   20.00   10.00", "Procedure Killed"}, 1},
        BlockCase{"countTooLarge",
                  {"PO 40000   1   2   0"},
                  {"(1) Memory Overflow -> PO 40000   1   2   0", "Procedure Killed"}, 0},
        BlockCase{"negativeCount",
                  {"PO    -3   1   2   0"},
                  {"(1) Memory Overflow -> PO    -3   1   2   0", "Procedure Killed"}, 0},
        BlockCase{"zeroCount",
                  {"PO     0   1"},
                  {"(1) SyntaxError -> PO     0   1", "(3) PlotEnd of (Eof) "}, 0},
        BlockCase{"badMemberIsSkipped",
                  {"PY     2   1", "PY   1x.00   10.00", "PY   10.00   10.00",
                   "PY   20.00   10.00"},
                  {"(2) SyntaxError -> PY   1x.00   10.00", "(6) PlotEnd of (Eof) "}, 1}),
    [](const auto& info) { return info.param.name; });

TEST(PlotBlocksHeader, HeaderLengthsGiveCountAndPens)
{
    PlotTestEnv env;
    struct Case {
        QString header;
        int count, outline, fill, back;
    };
    // Missing pens have fallbacks: with one pen given, the fill takes the outline's, so "PY     2
    // 5" yields 5 and 5, and an absent back pen is 0. The count may also stand in a shorter field,
    // as in "PY   2".
    const Case cases[] = {
        {"PY   2", 2, 0, 0, 0},
        {"PY     2", 2, 0, 0, 0},
        {"PY     2   5", 2, 5, 5, 0},
        {"PO     2   5   6", 2, 5, 6, 0},
        {"PO     2   5   6   7", 2, 5, 6, 7},
        {"PY   2   5", 2, 5, 5, 0},
    };
    for (const Case& c : cases) {
        // Members must carry the same two letters as their header, otherwise the block is killed
        // as an irregular type.
        const QString code = c.header.left(2);
        const QString member = code + "   10.00   10.00";
        TWinPlot plot;
        RecordingTarget target;
        const QString file = env.write("h.plt", {c.header, member, member});
        ASSERT_EQ(plot.DrawToTarget(target, file, 0, ""), 0);
        // Stops here if no block was drawn, since blocks[0] below would read past an empty vector.
        ASSERT_EQ(target.blocks.size(), 1u) << c.header.toStdString();
        const TPlotCommand& b = target.blocks[0];
        EXPECT_EQ(int(b.Points.size()), c.count);
        EXPECT_EQ(b.OutlinePen, c.outline) << c.header.toStdString();
        EXPECT_EQ(b.FillPen, c.fill) << c.header.toStdString();
        EXPECT_EQ(b.BackPen, c.back) << c.header.toStdString();
    }
}

// The line holds two scales and the kind picks one: kind 2 reads 2.00, kind 1 reads 3.00. The
// chosen value goes to both coordinates and sizes.
TEST(PlotScale, WriterLengthScaleLineReadsBothScales)
{
    PlotTestEnv env;
    const QString file = env.write("sc.plt", {"SC   0    2.00    3.00", PL(1, 1, 3)});
    for (int kind : {1, 2}) {
        TWinPlot plot;
        RecordingTarget target;
        target.kind = kind;
        ASSERT_EQ(plot.DrawToTarget(target, file, 0, ""), 0);
        EXPECT_DOUBLE_EQ(plot.CoordScale, kind == 2 ? 2.0 : 3.0);
        EXPECT_DOUBLE_EQ(plot.SizeScale, kind == 2 ? 2.0 : 3.0);
    }
}

TEST(PlotScale, ZeroScaleIsASyntaxError)
{
    PlotTestEnv env;
    const QString file = env.write("sc0.plt", {"SC   0    2.00    0.00  "});
    TWinPlot plot;
    RecordingTarget target;
    // Kind 1 would take the second scale, which is the zero one. The line is rejected, so neither
    // scale becomes 0.
    target.kind = 1;
    ASSERT_EQ(plot.DrawToTarget(target, file, 0, ""), 0);
    EXPECT_DOUBLE_EQ(plot.CoordScale, 0.1);
    EXPECT_DOUBLE_EQ(plot.SizeScale, 1.0);
    // The log shows the line without its trailing blanks. value() yields an empty string for a
    // missing entry, so a short log fails the comparison instead of reading out of range.
    EXPECT_EQ(plot.Log.value(1), "(1) SyntaxError -> SC   0    2.00    0.00");
}

// The recorded X already includes the offset: 5 + 10 = 15 on the first page. After the 777 line
// the same X stays 5.
TEST(PlotOrigin, OffsetLastsForThePageOnly)
{
    PlotTestEnv env;
    const QString file = env.write("of.plt", {"OF   10.00    0.00", PL(5, 1, 3), PL(0, 0, 777),
                                              PL(5, 2, 3)});
    TWinPlot plot;
    RecordingTarget target;
    ASSERT_EQ(plot.DrawToTarget(target, file, 0, ""), 0);
    ASSERT_EQ(target.lines.size(), 2u);
    EXPECT_DOUBLE_EQ(target.lines[0].X, 15.0);
    EXPECT_DOUBLE_EQ(target.lines[1].X, 5.0);
}

TEST(PlotPaperForm, IgnoredAfterDrawingAndWithoutPaperControl)
{
    PlotTestEnv env;
    const QString late = env.write("late.plt", {PL(1, 1, 3), "FM  9  2  1"});
    const QString early = env.write("early.plt", {"FM  9  2  1", PL(1, 1, 3)});
    const QString shortLine = env.write("short.plt", {"FM  9  2", PL(1, 1, 3)});
    struct Case {
        QString file;
        bool paperControl;
        int forms;
        int yUp;
    };
    for (const Case& c : {Case{late, true, 0, 1}, Case{early, false, 0, 1},
                          Case{early, true, 1, 1}, Case{shortLine, true, 1, 0}}) {
        TWinPlot plot;
        // Starting from 1 makes a change visible: the short FM line has no third number, and an
        // accepted form then sets YUp back to 0. Ignored forms leave the 1 alone.
        plot.YUp = 1;
        plot.PaperControl = c.paperControl;
        RecordingTarget target;
        ASSERT_EQ(plot.DrawToTarget(target, c.file, 0, ""), 0);
        EXPECT_EQ(target.paperForms, c.forms);
        EXPECT_EQ(plot.YUp, c.yUp);
    }
}

TEST(PlotImages, RelativeNamesAndEmptySizes)
{
    PlotTestEnv env;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(env.path("pic.bmp")));
    auto im = [](double w, double h, const char* name) {
        return QString::asprintf("IM%8.2f%8.2f%8.2f%8.2f%8.2f%8.2f%8.2f%8d \"%s\"", 10.0, 10.0,
                                 w, h, 0.0, 0.0, 0.0, 0, name);
    };
    // Of the four pictures only the first and last reach the target. A width of 0.4 is treated as
    // zero and a missing file is logged, but an empty name is passed on with empty text and no log
    // entry.
    const QString file =
        env.write("im.plt", {im(20, 20, "pic.bmp"), im(0.4, 20, "pic.bmp"),
                             im(20, 20, "none.bmp"), im(20, 20, "")});
    TWinPlot plot;
    RecordingTarget target;
    ASSERT_EQ(plot.DrawToTarget(target, file, 0, ""), 0);
    ASSERT_EQ(target.images.size(), 2u);
    // The bare name in the file must come out as the full path inside the test's folder.
    EXPECT_EQ(target.images[0].Text, env.path("pic.bmp"));
    EXPECT_TRUE(target.images[1].Text.isEmpty());
    EXPECT_EQ(plot.Log.value(1), "(2)Data Height or Width = 0");
    EXPECT_EQ(plot.Log.value(2), "(3) ImageFile Not Found");
}

// In these cases the code splits by bits: 2 and 4 go to AlignH, 1 and 8 to AlignV. So 10 = 2 + 8
// gives 2 and 8, and 7 = 6 + 1 gives 6 and 1.
TEST(PlotTextBase, SetTextBasePointCodes)
{
    struct Case {
        int code, h, v;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 1}, Case{8, 0, 8}, Case{10, 2, 8},
                          Case{6, 6, 0}, Case{7, 6, 1}}) {
        TWinPlot plot;
        plot.SetTextBasePoint(c.code);
        EXPECT_EQ(plot.AlignH, c.h) << c.code;
        EXPECT_EQ(plot.AlignV, c.v) << c.code;
    }
}

TEST(PlotPens, PenCommandsChangeTheirEntries)
{
    PlotTestEnv env;
    // Fields are three characters wide and may touch: "CL  2300" is pen 2 with red 300, and "HT
    // 5-77" is pen 5 with -77. The first CL line is 17 characters long, one short of the
    // attribute.
    const QString file = env.write(
        "pens.plt", {"CL  2300  1  2  9", "CL300  1  1  1", "PT  2  3", "PW  2  4", "HT  2 -5",
                     "HT  2  9", "HT  3  4", "HT  4  5", "HT  5-77", "NP   2", "NP 257",
                     PL(1, 1, 3)});
    TWinPlot plot;
    RecordingTarget target;
    ASSERT_EQ(plot.DrawToTarget(target, file, 0, ""), 0);
    // Red 300 does not fit a colour byte and wraps to 300 - 256 = 44.
    EXPECT_EQ(plot.PenTable[2].Color, QColor(44, 1, 2));
    EXPECT_EQ(plot.PenTable[2].Attribute, 0);  // the attribute needs 18 characters
    EXPECT_EQ(plot.PenTable[2].LineType, 3);
    EXPECT_EQ(plot.PenTable[2].Width, 4);
    // A value outside the styles and patterns clears the pattern and keeps the style.
    EXPECT_EQ(plot.HatchTable[2].Pattern, 0);
    EXPECT_EQ(plot.HatchTable[2].Style, 0);
    EXPECT_EQ(plot.HatchTable[3].Style, 4);
    EXPECT_EQ(plot.HatchTable[4].Style, 5);
    EXPECT_EQ(plot.HatchTable[5].Pattern, -77);
    EXPECT_EQ(plot.CurrentPen, 2);
    // Pens outside 1..256 are dropped without a log entry.
    EXPECT_EQ(plot.Log.size(), 2);
}

TEST(PlotLines, CodeFieldReadsOnlyTheCharactersPresent)
{
    PlotTestEnv env;
    // The second line is 20 characters long and its code is read from the two that are left. The
    // third has only a blank there and is a syntax error. In the fourth the Y field is blank,
    // which passes the syntax check; the line is dropped for its negative X.
    const QString file = env.write("codes.plt", {"PL   10.00   20.00   2", "PL   30.00   40.00 2",
                                                 "PL   50.00   60.00 ", "PL  -10.00        7"});
    TWinPlot plot;
    RecordingTarget target;
    ASSERT_EQ(plot.DrawToTarget(target, file, 0, ""), 0);
    ASSERT_EQ(target.lines.size(), 2u);
    EXPECT_EQ(target.lines[1].Code, 2);
    EXPECT_DOUBLE_EQ(target.lines[1].Y, 40.0);
    EXPECT_EQ(plot.Log.value(1), "(3) SyntaxError -> PL   50.00   60.00");
    EXPECT_EQ(plot.Log.value(2), "(4) Draw OutSide PaperArea -> PL  -10.00        7");
}

TEST(PlotTextsRead, JapaneseFacesAndReversedAngles)
{
    PlotTestEnv env;
    const QString sy = QString::asprintf("SY%8.2f%8.2f%8.2f%8.2f \"abc\"", 10.0, 10.0, 5.0, 30.0);
    // The same text line is played three times with state changes between: before the face is set,
    // after it, and with angles reversed. The final TA line follows the last text, so its values
    // are checked on the plot itself.
    const QString file = env.write(
        "sy.plt", {sy, "SN \"ＭＳ 明朝\"", sy, "TA  0  0  1", sy, "TA  0  0  0  3  4"});
    for (bool switchOn : {false, true}) {
        TWinPlot plot;
        plot.Sy2KaSwitch = switchOn;
        RecordingTarget target;
        ASSERT_EQ(plot.DrawToTarget(target, file, 0, ""), 0);
        ASSERT_EQ(target.texts.size(), 3u);
        EXPECT_EQ(target.texts[0].Kind, PlotFormat::kSY);
        // Only text under the Japanese face changes kind, and only with the switch on; the first
        // text stays SY in both rounds.
        EXPECT_EQ(target.texts[1].Kind, switchOn ? PlotFormat::kKA : PlotFormat::kSY);
        EXPECT_DOUBLE_EQ(target.texts[1].Angle, 30.0);
        EXPECT_DOUBLE_EQ(target.texts[2].Angle, -30.0);
        EXPECT_EQ(plot.ReverseAngle, 0);
        EXPECT_EQ(plot.TextOffsetX, 3);
        EXPECT_EQ(plot.TextOffsetY, 4);
    }
}

TEST(PlotExtents, DrawnExtentsCoverThePage)
{
    PlotTestEnv env;
    const QString file = env.write(
        "ext.plt", {PL(10, 20, 3), PL(100, 200, 2),
                    "EL  300.00  300.00   10.00   20.00", PL(0, 0, 777), PL(5, 5, 3)});
    TWinPlot plot;
    RecordingTarget target;
    target.kind = 1;
    ASSERT_EQ(plot.DrawToTarget(target, file, 1, ""), 0);
    EXPECT_DOUBLE_EQ(plot.MinX, 10);
    EXPECT_DOUBLE_EQ(plot.MinY, 20);
    // Both maxima are 300 + 20, so the 20.00 widens the extent along X as well, although the field
    // before it is 10.00. The minima stay at 10 and 20 because the point at 5, 5 belongs to the
    // next page.
    EXPECT_DOUBLE_EQ(plot.MaxX, 320);
    EXPECT_DOUBLE_EQ(plot.MaxY, 320);
}

TEST(PlotKeepOpen, ConsecutivePlaysContinueThroughTheFile)
{
    PlotTestEnv env;
    const QString file = env.write("frames.plt", pagesFile(3));
    TWinPlot plot;
    plot.KeepOpen = true;
    std::vector<std::set<int>> frames;
    for (int page = 1; page <= 3; ++page) {
        // The plot is kept across the plays but the target is new each time, so each frame holds
        // only the rows of its own play.
        RecordingTarget target;
        target.kind = 1;
        ASSERT_EQ(plot.DrawToTarget(target, file, page, ""), 0);
        frames.push_back(target.lineYs);
    }
    EXPECT_EQ(frames[0], (std::set<int>{1}));
    EXPECT_EQ(frames[1], (std::set<int>{2}));
    EXPECT_EQ(frames[2], (std::set<int>{3}));
}

TEST(PlotAbort, AbortRequestStopsBeforeTheNextCommand)
{
    PlotTestEnv env;
    const QString file = env.write("abort.plt", pagesFile(1));
    struct AbortingTarget : RecordingTarget {
        void DrawLine(TWinPlot& plot) override
        {
            RecordingTarget::DrawLine(plot);
            // The request is set during the first command, a pen-up move, so the line that follows
            // is never passed on. One recorded command and a result of 0 show that an abort is not
            // a failure.
            plot.AbortRequest = true;
        }
    } target;
    TWinPlot plot;
    ASSERT_EQ(plot.DrawToTarget(target, file, 0, ""), 0);
    EXPECT_EQ(target.lines.size(), 1u);
}

TEST(PlotPaper, PageSizesAndUnitScales)
{
    // There is no PlotTestEnv in this test, so the application is set up directly before the plot
    // is made.
    EnsurePlotApp();
    TWinPlot plot;
    EXPECT_EQ(plot.GetPaperBitmapSize(), QSize(472, 677));
    plot.PaperOrientation = 2;
    EXPECT_EQ(plot.GetPaperBitmapSize(), QSize(677, 472));
    EXPECT_EQ(TWinPlot::GetPrinterResolution(), 600);
    EXPECT_DOUBLE_EQ(TWinPlot::UnitScale(3, 1, 600), 2.359);
    EXPECT_DOUBLE_EQ(TWinPlot::UnitScale(3, 2, 300), 11.75);
    EXPECT_DOUBLE_EQ(TWinPlot::UnitScale(2, 1, 600), 59.9186);
    EXPECT_DOUBLE_EQ(TWinPlot::UnitScale(1, 1, 600), 0.1);
    EXPECT_DOUBLE_EQ(TWinPlot::UnitScale(0, 2, 600), 1.0);
}

TEST(PlotPaper, BitmapFollowsTheZoomAndALandscapeForm)
{
    PlotTestEnv env;
    const QString file = env.write("land.plt", {"FM A4 LA  0", PL(1, 1, 3)});
    TWinPlot plot;
    plot.Zoom = 2.0;
    QImage page;
    plot.Bitmap = &page;
    ASSERT_EQ(plot.DrawToBitmap(file, 1, ""), 0);
    // LA turns the 472 by 677 page to 677 by 472, and the zoom of 2 doubles it to 1354 by 944. The
    // worded form ends up as the numbers 9 and 2 in PaperInfo.
    EXPECT_EQ(page.size(), QSize(1354, 944));
    EXPECT_EQ(plot.PaperInfo.Paper, 9);
    EXPECT_EQ(plot.PaperInfo.Orientation, 2);
}

TEST(PlotPaper, TooLargeBitmapIsAStartFailure)
{
    PlotTestEnv env;
    const QString file = env.write("big.plt", {PL(1, 1, 3)});
    TWinPlot plot;
    // Zoom 1000 asks for 472,000 by 677,000 pixels. The play fails before reading, so the log has
    // no ReadStart entry, and the caller's image is left at the unzoomed page size instead of
    // null.
    plot.Zoom = 1000.0;
    QImage page;
    plot.Bitmap = &page;
    EXPECT_EQ(plot.DrawToBitmap(file), -1);
    EXPECT_EQ(plot.Log, (QStringList{"Vanteo DovudivEngine is Not able to Starting",
                                     "CanvasBitmap TooLarge", "Procedure Killed"}));
    EXPECT_EQ(page.size(), QSize(472, 677));
}

TEST(PlotNesting, AStartDuringAPlayLeavesTheRunningPlayAlone)
{
    PlotTestEnv env;
    const QString file = env.write("nest.plt", pagesFile(2));
    struct NestingTarget : RecordingTarget {
        void DrawLine(TWinPlot& plot) override
        {
            RecordingTarget::DrawLine(plot);
            // The value 99 means "not tried yet", so the nested start happens once, during the
            // first command. "other.plt" is never written; an unreadable file would give -1,
            // whereas a start during a running play returns 0 and draws nothing.
            if (inner.lines.empty() && nestedResult == 99)
                nestedResult = plot.DrawToTarget(inner, "other.plt", 0, "");
        }
        // A separate recorder for the nested start, so anything it drew would not mix with the
        // rows of the running play.
        RecordingTarget inner;
        int nestedResult = 99;
    } target;
    TWinPlot plot;
    plot.Priority = 1;
    ASSERT_EQ(plot.DrawToTarget(target, file, 0, ""), 0);
    EXPECT_EQ(target.nestedResult, 0);
    EXPECT_TRUE(target.inner.lines.empty());
    EXPECT_EQ(target.lineYs, (std::set<int>{1, 2}));
    EXPECT_EQ(plot.FileName, file);
}
