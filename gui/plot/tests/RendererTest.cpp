/*
 * Plays short plot files through TWinPlot and measures the pixels or the PDF pages that come out.
 * Most bitmap tests put command lines together on pixelPage, where one plot unit is one pixel, and
 * pass them to render, which writes the file, draws it and returns the image. Colours and ink
 * boxes are then compared with positions worked out by hand on a page of 472 by 677 pixels. The
 * printer tests call DrawToPrinter with a PDF printer instead and search the bytes of the finished
 * file.
 */
#include "PlotTestSupport.h"

#include "PlotFonts.h"
#include "PlotPatterns.h"
#include "WinPlot.h"

#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QPrinter>

#include <gtest/gtest.h>

namespace {

// Colours without alpha, to match what at returns.
const QRgb kWhite = 0xFFFFFF;
const QRgb kRed = 0xFF0000;
const QRgb kGreen = 0x00FF00;
const QRgb kBlue = 0x0000FF;

// The code tells what to do with the point: 3 moves there, 2 draws a line to it, 777 ends the page
// and 999 ends the plot.
QString PL(double x, double y, int code)
{
    return QString::asprintf("PL%8.2f%8.2f%4d", x, y, code);
}

// A page in pixel units, y down unless asked otherwise.
QStringList pixelPage(bool yUp = false)
{
    // The last field of FM is the y direction. SC with type 0 gives the printer and the screen
    // scale, both 1 here.
    return {yUp ? "FM  9  1  1" : "FM  9  1  0", "SC   0    1.00    1.00"};
}

// Pass plotOut to look at the log or the drawn extents afterwards. A failed play is reported with
// its log, but the test goes on with the page as it is.
QImage render(const PlotTestEnv& env, const QStringList& lines, TWinPlot* plotOut = nullptr)
{
    TWinPlot local;
    TWinPlot& plot = plotOut ? *plotOut : local;
    plot.PatternList = PlotPatterns::BuiltInPatterns();
    QImage page;
    plot.Bitmap = &page;
    const QString file = env.write("page.plt", lines);
    EXPECT_EQ(plot.DrawToBitmap(file, 1, ""), 0) << plot.Log.join("\n").toStdString();
    // The plot may outlive this function while page does not, so the pointer must not stay behind.
    plot.Bitmap = nullptr;
    // With this variable set to a folder, the pages are saved there for a look. The file has the
    // name of the test, so of several pages in one test the last remains.
    if (qEnvironmentVariableIsSet("PLOT_TEST_DUMP"))
        page.save(qEnvironmentVariable("PLOT_TEST_DUMP") + "/" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
    return page.convertToFormat(QImage::Format_RGB32);
}

QRgb at(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

} // namespace

TEST(PlotRenderer, MillimetreLineOnTheDefaultPage)
{
    PlotTestEnv env;
    const QImage page = render(env, {"FM  9  1  1", "SC   3", "CL  1255  0  0", PL(10, 10, 3),
                                     PL(100, 10, 2)});
    ASSERT_EQ(page.size(), QSize(472, 677));
    // At 2.36 pixels per unit x runs from 23.6, rounded to 24, to 236. With y up, 10 units lie at
    // 677 - 23.6 = 653.4, which is row 653.
    EXPECT_EQ(ColorBox(page, kRed), QRect(QPoint(24, 653), QPoint(236, 653)));
    // Both ends are drawn, which makes 213 pixels in a line one pixel thick.
    EXPECT_EQ(CountColor(page, kRed), 236 - 24 + 1);
    // No pixel has another colour, so the line has no smoothed edges.
    EXPECT_EQ(InkBox(page), ColorBox(page, kRed));
}

TEST(PlotRenderer, BitmapPageTakesTheBackgroundColour)
{
    PlotTestEnv env;
    // The file holds only the end code, so the background is all there is to see.
    const QString file = env.write("empty.plt", {PL(0, 0, 999)});
    struct Case {
        const char* name;
        bool paperControl;
        QString file;
        int result;
    };
    const Case cases[] = {
        {"new paper page", true, file, 0},
        {"caller's page", false, file, 0},
        {"unreadable file", true, env.path("missing.plt"), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TWinPlot plot;
        plot.PaperControl = c.paperControl;
        plot.BackColor = QColor(0, 0, 255);
        QImage page(50, 40, QImage::Format_RGB32);
        // Black differs from the background, so blue pixels must come from the call, even when the
        // file cannot be read.
        page.fill(Qt::black);
        plot.Bitmap = &page;
        EXPECT_EQ(plot.DrawToBitmap(c.file), c.result);
        const QImage rgb = page.convertToFormat(QImage::Format_RGB32);
        // The size is taken from the page after the call, since with PaperControl a new page may
        // have replaced the one of 50 by 40.
        EXPECT_EQ(CountColor(rgb, kBlue), rgb.width() * rgb.height());
    }
}

TEST(PlotRenderer, PolygonBlockFillsInTheFillPenColour)
{
    PlotTestEnv env;
    for (int lineType : {0, 1, 5}) {
        QStringList lines = pixelPage();
        // The outline pen 1 is blue and the fill pen 2 green; the PO header below names four
        // members and these two pens.
        lines << "CL  1  0  0255" << "CL  2  0255  0" << QString::asprintf("PT  1%3d", lineType)
              << "PO     4   1   2   0" << "PO  100.00  100.00" << "PO  200.00  100.00"
              << "PO  200.00  200.00" << "PO  100.00  200.00";
        const QImage page = render(env, lines);
        // Two points inside the square, one at the centre and one near a corner, must both have
        // the fill colour.
        EXPECT_EQ(at(page, 150, 150), kGreen) << lineType;
        EXPECT_EQ(at(page, 120, 180), kGreen) << lineType;
        // The outline is in the outline pen; line type 5 has none.
        if (lineType == 5)
            EXPECT_EQ(CountColor(page, kBlue), 0);
        else
            EXPECT_GT(CountColor(page, kBlue), 100) << lineType;
        EXPECT_EQ(at(page, 250, 150), kWhite);
    }
}

TEST(PlotRenderer, BrokenBlockEndsTheDrawing)
{
    PlotTestEnv env;
    QStringList lines = pixelPage();
    // The header announces three members, but only two follow before the next PL line.
    lines << "CL  1255  0  0" << PL(10, 10, 3) << PL(50, 10, 2) << "PO     3   1   1   0"
          << "PO  100.00  100.00" << "PO  200.00  100.00" << PL(10, 300, 3) << PL(300, 300, 2);
    TWinPlot plot;
    const QImage page = render(env, lines, &plot);
    // The line drawn before the block stays, and the one at y 300 after it must be missing.
    EXPECT_EQ(ColorBox(page, kRed), QRect(QPoint(10, 10), QPoint(50, 10)));
    // Two entries are needed for the index below.
    ASSERT_GE(plot.Log.size(), 2);
    EXPECT_EQ(plot.Log.last(), "Procedure Killed");
    EXPECT_TRUE(plot.Log[plot.Log.size() - 2].contains(" Few Member -> "));
}

// The same 100 pixels are drawn twice, in ten pieces at y 100 and in one at y 200, and the two
// rows must agree pixel by pixel.
TEST(PlotRenderer, DashPhaseCarriesAcrossLineCommands)
{
    PlotTestEnv env;
    QStringList lines = pixelPage();
    // LS gives the short length before the long one, 3 and 7 here.
    lines << "LS    3.00    7.00" << "PT  1  1" << PL(10, 100, 3);
    for (int k = 1; k <= 10; ++k)
        lines << PL(10 + 10 * k, 100, 2);
    lines << PL(10, 200, 3) << PL(110, 200, 2);
    const QImage page = render(env, lines);
    int inked = 0;
    for (int x = 0; x < page.width(); ++x) {
        EXPECT_EQ(at(page, x, 100), at(page, x, 200)) << x;
        inked += at(page, x, 200) != kWhite ? 1 : 0;
    }
    // Long dashes of 7 and gaps of 3 over 100 pixels.
    EXPECT_GT(inked, 60);
    // A dash also covers its end pixel, so ten dashes of 7 + 1 make about 80.
    EXPECT_LT(inked, 90);
}

TEST(PlotRenderer, EllipseFillAndClearHatch)
{
    PlotTestEnv env;
    const QString ellipse = "EL  150.00  150.00   50.00   30.00";
    QStringList filled = pixelPage();
    filled << "CL  1  0  0255" << ellipse;
    QImage page = render(env, filled);
    EXPECT_EQ(at(page, 150, 150), kBlue);
    EXPECT_EQ(at(page, 190, 150), kBlue);
    const QRect box = InkBox(page);
    // The ellipse is given by centre and radii: 150 - 50 = 100 to 200 across, 150 - 30 = 120 to
    // 180 down.
    EXPECT_NEAR(box.left(), 100, 1);
    EXPECT_NEAR(box.right(), 200, 1);
    EXPECT_NEAR(box.top(), 120, 1);
    EXPECT_NEAR(box.bottom(), 180, 1);

    QStringList clear = pixelPage();
    // Hatch style 1 leaves the inside empty but keeps the outline, so the ink box must equal that
    // of the filled ellipse.
    clear << "CL  1  0  0255" << "HT  1  1" << ellipse;
    page = render(env, clear);
    EXPECT_EQ(at(page, 150, 150), kWhite);
    EXPECT_EQ(at(page, 190, 150), kWhite);
    EXPECT_EQ(InkBox(page), box);
}

TEST(PlotRenderer, ArcAngles)
{
    PlotTestEnv env;
    // The centre is (150, 150) and both radii are 50, with no turning; only the code and the two
    // angles change.
    auto arc = [](const char* code, double start, double end) {
        return QString::asprintf("%s%8.2f%8.2f%8.2f%8.2f%8.2f%8.2f%8.2f%4d%4d%4d", code, 150.0,
                                 150.0, 50.0, 50.0, 0.0, start, end, 1, 1, 0);
    };
    QStringList head = pixelPage();
    head << "CL  1  0  0255";

    QImage page = render(env, head + QStringList{arc("CH", 30, 30)});
    // Equal angles mean an empty arc, not a full turn.
    EXPECT_TRUE(InkBox(page).isEmpty());

    page = render(env, head + QStringList{arc("CH", 0, 360)});
    EXPECT_EQ(at(page, 150, 150), kBlue);
    const QRect full = InkBox(page);

    // AR draws only the curve: the same box as the full CH, with nothing at the centre.
    page = render(env, head + QStringList{arc("AR", 0, 360)});
    EXPECT_EQ(at(page, 150, 150), kWhite);
    EXPECT_EQ(InkBox(page), full);

    // Counter-clockwise on the page: 0 to 90 is the upper right quarter.
    page = render(env, head + QStringList{arc("PE", 0, 90)});
    QRect quarter = InkBox(page);
    // The centre is at 150; one pixel is left for the edge.
    EXPECT_GE(quarter.left(), 149);
    EXPECT_LE(quarter.bottom(), 151);
    // This point is 20 right of and 20 above the centre, about 28 away and so well within the
    // radius.
    EXPECT_EQ(at(page, 170, 130), kBlue);

    QStringList up = pixelPage(true);
    up << "CL  1  0  0255" << arc("CH", 0, 90);
    page = render(env, up);
    quarter = InkBox(page);
    EXPECT_GE(quarter.left(), 149);
    // With y up, the centre at 150 lies on row 677 - 150 = 527.
    EXPECT_LE(quarter.bottom(), 677 - 150 + 1);
    // CH fills only between chord and arc. The point is 30 right of and 30 above the centre: 30 +
    // 30 = 60 is beyond the chord, where the sum is 50, and the distance of about 42 is within the
    // radius.
    EXPECT_EQ(at(page, 180, 677 - 180), kBlue);
}

TEST(PlotRenderer, HatchStylesDrawTheirOwnCells)
{
    PlotTestEnv env;
    // Hatches repeat every 8 pixels, and 104 = 13 * 8, so row or column 104 is the first of a
    // cell. The points below lie inside the rectangle, away from its outline.
    auto hatched = [&](int style) {
        QStringList lines = pixelPage();
        lines << "CL  1255  0  0" << QString::asprintf("HT  1%3d", style)
              << "RE   96.00   96.00   64.00   64.00";
        return render(env, lines);
    };
    QImage page = hatched(2);  // horizontal
    EXPECT_EQ(at(page, 110, 104), kRed);
    EXPECT_EQ(at(page, 110, 105), kWhite);
    page = hatched(3);  // vertical
    EXPECT_EQ(at(page, 104, 110), kRed);
    EXPECT_EQ(at(page, 105, 110), kWhite);
    page = hatched(4);  // backward diagonal: rising to the right
    // In this cell the two remainders by 8 add up to 7: 104 and 111 give 0 + 7, 105 and 110 give 1
    // + 6. For 105 and 111 the sum is 8, so that pixel stays white.
    EXPECT_EQ(at(page, 104, 111), kRed);
    EXPECT_EQ(at(page, 105, 110), kRed);
    EXPECT_EQ(at(page, 105, 111), kWhite);
    page = hatched(5);  // forward diagonal: falling to the right
    // Here both remainders must be equal, as for 105 and 105; 105 and 103 leave 1 and 7.
    EXPECT_EQ(at(page, 104, 104), kRed);
    EXPECT_EQ(at(page, 105, 105), kRed);
    EXPECT_EQ(at(page, 105, 103), kWhite);
}

TEST(PlotRenderer, PatternBrushIsRecolouredAndTiled)
{
    PlotTestEnv env;
    QStringList lines = pixelPage();
    // Style -32 fills all three columns of its field, so it touches the pen number.
    lines << "CL  1255  0  0" << "CL  2  0255  0" << "HT  1-32"
          << QString::asprintf("RE%8.2f%8.2f%8.2f%8.2f%8.2f%4d%4d%4d", 96.0, 96.0, 64.0,
                               64.0, 0.0, 1, 1, 2);
    const QImage page = render(env, lines);
    // A negative style counts the patterns from 1 and the list counts from 0, so -32 is entry 31.
    const QImage pattern = PlotPatterns::BuiltInPatterns()[31];
    for (int y = 100; y < 150; ++y) {
        for (int x = 100; x < 150; ++x) {
            // Black pixels of the pattern take the fill pen's colour and the others the background
            // pen's. The rectangle starts at 96, a multiple of 8, so page positions modulo 8 index
            // the pattern directly.
            const bool ink = (pattern.pixel(x % 8, y % 8) & 0xFFFFFF) == 0;
            ASSERT_EQ(at(page, x, y), ink ? kRed : kGreen) << x << "," << y;
        }
    }
}

struct TextCase {
    const char* name;
    // The TA line, with the horizontal alignment first: 0 is left or bottom, 1 right or top, 2
    // centre or middle.
    const char* ta;
    double angle;
    // Expected relation of the ink box to the anchor (200, 300).
    std::function<void(const QRect&)> check;
};

class PlotTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(PlotTexts, AlignmentAndAnglePlaceTheInk)
{
    const TextCase& c = GetParam();
    PlotTestEnv env;
    QStringList lines = pixelPage();
    // The letter H has straight sides and nothing below the baseline, which keeps the ink box easy
    // to predict.
    lines << "SN \"DejaVu Sans\"" << c.ta
          << QString::asprintf("SY%8.2f%8.2f%8.2f%8.2f \"HHHH\"", 200.0, 300.0, 20.0, c.angle);
    const QImage page = render(env, lines);
    const QRect ink = InkBox(page);
    // The box of an empty page would make the comparisons meaningless.
    ASSERT_FALSE(ink.isEmpty());
    c.check(ink);
}

INSTANTIATE_TEST_SUITE_P(
    Alignments, PlotTexts,
    ::testing::Values(
        TextCase{"leftBottom", "TA  0  0", 0,
                 [](const QRect& r) {
                     EXPECT_NEAR(r.left(), 201, 2);
                     EXPECT_LE(r.bottom(), 300);
                     // Bottom alignment leaves some room under the letters, so the ink may end up
                     // to 10 pixels above the anchor.
                     EXPECT_GE(r.bottom(), 290);
                     EXPECT_GT(r.width(), 40);
                 }},
        TextCase{"rightTop", "TA  1  1", 0,
                 [](const QRect& r) {
                     EXPECT_NEAR(r.right(), 199, 2);
                     EXPECT_GE(r.top(), 300);
                     EXPECT_LE(r.top(), 310);
                 }},
        TextCase{"centreMiddle", "TA  2  2", 0,
                 [](const QRect& r) {
                     EXPECT_NEAR(r.center().x(), 200, 2);
                     EXPECT_NEAR(r.center().y(), 300, 4);
                 }},
        TextCase{"leftBottomUpwards", "TA  0  0", 90,
                 [](const QRect& r) {
                     // Turned by 90 degrees the text runs up the page: its lower edge faces right,
                     // towards the anchor, and its start is at the bottom.
                     EXPECT_LE(r.right(), 200);
                     EXPECT_GE(r.right(), 190);
                     EXPECT_NEAR(r.bottom(), 299, 2);
                     EXPECT_GT(r.height(), 40);
                 }},
        TextCase{"leftBottomTurned", "TA  0  0", 45,
                 [](const QRect& r) {
                     // A text 20 high and turned by 45 degrees reaches 20 * 0.707 = 14.1 to the
                     // left of the anchor, to about 185.9.
                     EXPECT_GE(r.left(), 185);
                     EXPECT_LE(r.bottom(), 302);
                     EXPECT_GT(r.right(), 230);
                     EXPECT_LT(r.top(), 270);
                 }}),
    [](const auto& info) { return info.param.name; });

// The drawn extents, by which pages are cropped, cover the ink of every text.
TEST(PlotRenderer, DrawnExtentsCoverTheTexts)
{
    PlotTestEnv env;
    for (const char* ta : {"TA  0  0", "TA  1  1", "TA  2  2"}) {
        for (double angle : {0.0, 90.0, 30.0}) {
            for (bool yUp : {false, true}) {
                QStringList lines = pixelPage(yUp);
                lines << "SN \"DejaVu Sans\"" << ta
                      << QString::asprintf("SY%8.2f%8.2f%8.2f%8.2f \"HHHH\"", 200.0, 300.0,
                                           20.0, angle);
                // A new plot for each page, so no extents are left from the one before.
                TWinPlot plot;
                const QRect ink = InkBox(render(env, lines, &plot));
                ASSERT_FALSE(ink.isEmpty());
                // MinY and MaxY are in plot coordinates. With y up a page row is 677 - y, so the
                // top edge comes from the largest y; with y down it is the smallest. At scale 1 no
                // other conversion is needed.
                const double top = yUp ? 677 - plot.MaxY : plot.MinY;
                const double bottom = yUp ? 677 - plot.MinY : plot.MaxY;
                const std::string where = std::string(ta) + " angle " +
                                          std::to_string(angle) + (yUp ? " up" : " down");
                // One pixel of slack on each side allows for rounding.
                EXPECT_GE(ink.left(), plot.MinX - 1) << where;
                EXPECT_LE(ink.right(), plot.MaxX + 1) << where;
                EXPECT_GE(ink.top(), top - 1) << where;
                EXPECT_LE(ink.bottom(), bottom + 1) << where;
            }
        }
    }
}

TEST(PlotRenderer, JapaneseTextUsesTheSubstitutedGothicFont)
{
    PlotTestEnv env;
    const QFont font = PlotFonts::MakeFont(QStringLiteral("ＭＳ ゴシック"), 20, true);
    // QFontInfo tells which font is really used, not the one asked for, so this needs Noto Sans
    // CJK JP on the machine.
    EXPECT_EQ(QFontInfo(font).family(), "Noto Sans CJK JP");
    QStringList lines = pixelPage();
    lines << "SN \"ＭＳ ゴシック\""
          << QString::asprintf("KA%8.2f%8.2f%8.2f%8.2f ", 100.0, 300.0, 20.0, 0.0) +
                 "\"日本語\"";
    const QImage page = render(env, lines);
    const QRect ink = InkBox(page);
    // Three full-width glyphs of one em each.
    EXPECT_NEAR(ink.width(), 60, 6);
    EXPECT_GT(ink.height(), 12);
}

TEST(PlotRenderer, OutlinedTextIsStretchedToItsWidth)
{
    PlotTestEnv env;
    // The height stays 40 for both widths, so the letters have to be stretched sideways to fit.
    for (double width : {120.0, 300.0}) {
        QStringList lines = pixelPage();
        lines << "SN \"DejaVu Sans\""
              << QString::asprintf("GS%8.2f%8.2f%8.2f%8.2f%8.2f    %4d%4d%4d%4d%4d \"%s\"",
                                   50.0, 300.0, width, 40.0, 0.0, 0, -1, 1, 1, 0, "ABCD");
        const QImage page = render(env, lines);
        EXPECT_NEAR(InkBox(page).width(), width, 4) << width;
    }
}

TEST(PlotRenderer, ImagePlacedAtItsCorner)
{
    PlotTestEnv env;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The picture lies in the same folder as page.plt, and the IM line names it without a path.
    ASSERT_TRUE(picture.save(env.path("red.bmp")));
    const QString im = QString::asprintf("IM%8.2f%8.2f%8.2f%8.2f%8.2f%8.2f%8.2f%8d \"red.bmp\"",
                                         40.0, 60.0, 20.0, 10.0, 0.0, 0.0, 0.0, 0);
    QImage page = render(env, pixelPage() + QStringList{im});
    // The 4 by 4 picture is scaled to 20 by 10, and with y down the given point is its upper left
    // corner.
    EXPECT_EQ(ColorBox(page, kRed), QRect(40, 60, 20, 10));
    page = render(env, pixelPage(true) + QStringList{im});
    // With y up the point is the lower left corner, so the top row is 677 - 60 - 10 = 607.
    EXPECT_EQ(ColorBox(page, kRed), QRect(40, 677 - 60 - 10, 20, 10));
}

TEST(PlotRenderer, PrinterGetsOnePageForEachPage)
{
    PlotTestEnv env;
    // The last page ends the plot; a page that draws nothing keeps its sheet.
    for (bool blankFirst : {false, true}) {
        QStringList lines;
        for (int k = 1; k <= 3; ++k) {
            // In the second round page 1 consists of its page end alone and must still give a
            // sheet.
            if (k > 1 || !blankFirst)
                lines << PL(10, 10 * k, 3) << PL(100, 10 * k, 2);
            lines << PL(0, 0, k < 3 ? 777 : 999);
        }
        const QString file = env.write("print.plt", lines);
        const QString pdf = env.path(blankFirst ? "blank.pdf" : "print.pdf");
        {
            // The block destroys the plot and then the printer before the PDF is read, so the file
            // is complete and the plot's pointer stays valid to its end.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            TWinPlot plot;
            plot.Printer = &printer;
            ASSERT_EQ(plot.DrawToPrinter(file, 0, ""), 0);
        }
        QFile out(pdf);
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        const QByteArray bytes = out.readAll();
        // The character after the word is part of the search, because the page tree's own entry
        // /Type /Pages would be counted too.
        EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") +
                      bytes.count("/Type /Page "),
                  3)
            << blankFirst;
    }
}

TEST(PlotRenderer, PrinterThatWillNotOpenFailsThePlay)
{
    PlotTestEnv env;
    const QString file = env.write("print.plt", {PL(10, 10, 3), PL(100, 10, 2), PL(0, 0, 777),
                                                 PL(10, 20, 3), PL(100, 20, 2)});
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The folder does not exist, so the printer cannot open its output file and the play must
    // return -1.
    printer.setOutputFileName(env.path("no such folder/print.pdf"));
    TWinPlot plot;
    plot.Printer = &printer;
    EXPECT_EQ(plot.DrawToPrinter(file, 0, ""), -1);
}

TEST(PlotPatternList, SeventySixDistinctEightByEightPatterns)
{
    // No PlotTestEnv is made in this test, so the application is asked for directly.
    EnsurePlotApp();
    const QList<QImage> patterns = PlotPatterns::BuiltInPatterns();
    ASSERT_EQ(patterns.size(), PlotPatterns::kBuiltInCount);
    for (int i = 0; i < patterns.size(); ++i) {
        EXPECT_EQ(patterns[i].size(), QSize(8, 8));
        EXPECT_EQ(patterns[i].depth(), 1);
        // Comparing with the earlier patterns only covers each pair once.
        for (int j = 0; j < i; ++j)
            EXPECT_NE(patterns[i], patterns[j]) << i << " " << j;
    }
}

TEST(PlotRenderer, LineTypesOfPlotLines)
{
    PlotTestEnv env;
    struct Case {
        int type;
        int minInk, maxInk;
    };
    // The line runs from 10 to 110, which is 101 pixels when solid. Type 5 is solid here, although
    // it removes the outline of polygons; type 2 inks about half of the line, and type 7 draws
    // nothing.
    for (const Case& c : {Case{0, 101, 101}, Case{5, 101, 101}, Case{2, 40, 60},
                          Case{7, 0, 0}}) {
        QStringList lines = pixelPage();
        lines << QString::asprintf("PT  1%3d", c.type) << "LS    5.00   10.00" << PL(10, 50, 3)
              << PL(110, 50, 2);
        const QImage page = render(env, lines);
        // Counts every pixel that is not white, whatever its colour.
        const int ink = 472 * 677 - CountColor(page, kWhite);
        EXPECT_GE(ink, c.minInk) << c.type;
        EXPECT_LE(ink, c.maxInk) << c.type;
    }
}

TEST(PlotRenderer, OnlyRasterPicturesAreDecoded)
{
    PlotTestEnv env;
    QFile svg(env.path("shape.svg"));
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
              "<rect width=\"4\" height=\"4\" fill=\"red\"/></svg>");
    // Closing writes the buffered text to disk before the plot looks for the file.
    svg.close();
    const QString im = QString::asprintf("IM%8.2f%8.2f%8.2f%8.2f%8.2f%8.2f%8.2f%8d \"shape.svg\"",
                                         40.0, 60.0, 20.0, 10.0, 0.0, 0.0, 0.0, 0);
    const QImage page = render(env, pixelPage() + QStringList{im});
    // The SVG is well formed and would show red if it were decoded. render also expects the result
    // 0, so a refused picture does not fail the play.
    EXPECT_TRUE(InkBox(page).isEmpty());
}

TEST(PlotRenderer, MiddleAlignmentMovesOutlinedTextByHalfItsDrawnHeight)
{
    PlotTestEnv env;
    auto outlined = [&](const char* ta) {
        // Ten pixels per unit make the text height of 4 units 40 pixels.
        QStringList lines = {"FM  9  1  0", "SC   0   10.00   10.00", "SN \"DejaVu Sans\"", ta};
        lines << QString::asprintf("GS%8.2f%8.2f%8.2f%8.2f%8.2f    %4d%4d%4d%4d%4d \"%s\"",
                                   10.0, 30.0, 0.0, 4.0, 0.0, 0, -1, 1, 1, 0, "HH");
        return InkBox(render(env, lines));
    };
    const QRect bottom = outlined("TA  0  0");
    const QRect middle = outlined("TA  0  2");
    ASSERT_FALSE(bottom.isEmpty());
    // Half of 40 pixels, downwards. Half of the unscaled height would move it by 2 only.
    EXPECT_EQ(middle.top() - bottom.top(), 20);
    EXPECT_EQ(middle.left(), bottom.left());
}

TEST(PlotRenderer, DashDotPatternLeavesNoDotsInItsGaps)
{
    PlotTestEnv env;
    QStringList lines = pixelPage();
    // Line type 3: long 8, then short 2 gap, short 2 dash, short 2 gap.
    lines << "LS    2.00    8.00" << "PT  1  3" << PL(10, 50, 3) << PL(38, 50, 2);
    const QImage page = render(env, lines);
    QString row;
    for (int x = 10; x <= 38; ++x)
        row += at(page, x, 50) == kWhite ? '.' : '#';
    // Each dash covers its end points: 8 + 1, then 2 + 1 after a gap of 1.
    EXPECT_EQ(row, "#########.###.#########.###..");
}

TEST(PlotRenderer, PaperFormSetsThePrinterPage)
{
    PlotTestEnv env;
    // Orientation 2 in the FM line asks for landscape.
    const QString file =
        env.write("land.plt", {"FM  9  2  1", PL(10, 10, 3), PL(100, 10, 2), PL(0, 0, 999)});
    const QString pdf = env.path("land.pdf");
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // A3 is set first, so the A4 size found below can only come from the FM line.
        printer.setPageSize(QPageSize(QPageSize::A3));
        TWinPlot plot;
        plot.Printer = &printer;
        ASSERT_EQ(plot.DrawToPrinter(file), 0);
        EXPECT_GT(plot.PageWidth, plot.PageHeight);
    }
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray bytes = out.readAll();
    // A4 landscape in points.
    EXPECT_TRUE(bytes.contains("/MediaBox [0 0 841") || bytes.contains("/MediaBox [0 0 842"))
        << bytes.left(2000).toStdString();
}
