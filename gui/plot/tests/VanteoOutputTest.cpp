/*
 * Runs the viewer's save, copy, print and export commands from start to finish and inspects what
 * they leave on disk or on the clipboard. A test opens a plot, queues the answers to the coming
 * dialogs in messages and, for several pages, through answerRange, and then calls the menu
 * handler, which uses them while it runs. Results are checked first as raw bytes and then, where
 * installed, by outside readers such as qpdf or ffprobe. A reader that is not installed skips the
 * rest of its test, so the checks placed before it still count.
 */
#include "ViewerTestSupport.h"

#include "DurableFile.h"
#include "FileDialogTexts.h"
#include "ImageSurface.h"
#include "PlotPatterns.h"
#include "TVanteoLib.h"
#include "TVanteoOutput.h"
#include "TVanteoPage.h"
#include "TVanteoSettings.h"
#include "TfrmFileSave.h"
#include "TfrmVanteo.h"

#include <QApplication>
#include <QClipboard>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSlider>
#include <QTimer>

namespace {

// The filter entry of a dispatch index as the picker answers it.
QString filterEntry(int index)
{
    // Dispatch indexes count from 1 and the split list from 0, so index 1 picks the bitmap entry
    // and index 6 the DXF entry.
    return FileDialogTexts::qtFilter(TVanteoOutput::SaveFilter())
        .split(QStringLiteral(";;"))
        .at(index - 1);
}

// Answers the page-range dialog with first..last as soon as it is shown.
void answerRange(TfrmVanteo* w, int first, int last)
{
    // A zero timer fires when an event loop next runs, which is how the clicks reach a dialog that
    // blocks its caller. It has to be queued before the command that opens the dialog.
    QTimer::singleShot(0, w, [w, first, last] {
        TfrmFileSave* d = w->FileSaveDialog();
        d->PrintPageNums->setChecked(true);
        d->MinPage->setText(QString::number(first));
        d->MaxPage->setText(QString::number(last));
        d->OkButton->click();
    });
}

int pdfPageCount(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // Latin-1 maps each byte to one character, so binary streams don't disturb the search. The
    // lookahead leaves out the /Pages tree node, which would otherwise add to the count.
    return int(QString::fromLatin1(f.readAll())
                   .count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

// Runs a reader of the written files; false with a note when it is not installed.
bool runReader(const QString& program, const QStringList& args, QString& output,
               int& exitCode)
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return false;
    QProcess process;
    // Error output is merged into the result so that tests can search it for warnings and print it
    // when a check fails.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    process.waitForFinished(60000);
    output = QString::fromUtf8(process.readAll());
    exitCode = process.exitCode();
    return true;
}

// Declares two variables in the calling test, such as check and checkCode, so each use within a
// test needs its own name. The skip returns from the current function, so the macro belongs
// directly in a test body. A list argument needs its own parentheses, or its commas would split it
// into several macro arguments.
#define READER(program, args, output)                                                      \
    int output##Code = -1;                                                                 \
    QString output;                                                                        \
    if (!runReader(program, args, output, output##Code))                                   \
        GTEST_SKIP() << program << " is not installed";

// Little-endian, so the bytes 10 27 00 00 (hex) give 10000. The uchar casts keep bytes from 0x80
// up from being sign-extended into the higher bits. There is no bounds check; callers check the
// size first.
quint32 u32At(const QByteArray& b, qsizetype at)
{
    return quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8 |
           quint32(uchar(b[at + 2])) << 16 | quint32(uchar(b[at + 3])) << 24;
}

// Gives an empty array for a file that can't be opened, so tests check the size before they index
// into the result.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A page with a red box, a KA and a SY text.
QStringList drawingPage()
{
    // Pen 1 is set to 255, 0, 0, the red that the metafile and DXF tests look for. The first text
    // needs a Japanese font, and the second has parentheses, which a PDF string must escape.
    return {"NP   1", "CL  1255  0  0", "RE   96.00   96.00   64.00   64.00",
            "KA   20.00  120.00   10.00    0.00 \"縦断図\"",
            "SY   20.00  200.00   10.00    0.00 \"a(b)c\""};
}

QStringList drawingPages(int pages)
{
    QStringList lines;
    // Ends each page with 777 except the last, which gets 999. Two pages give 12 lines: five
    // drawing lines and one separator each.
    for (int p = 1; p <= pages; ++p)
        lines << drawingPage() << (p < pages ? "PL    0.00    0.00 777" : "PL    0.00    0.00 999");
    return lines;
}

int u16At(const QByteArray& b, qsizetype at)
{
    return uchar(b[at]) | uchar(b[at + 1]) << 8;
}

} // namespace

// Adds to the viewer fixture a way to run one save and a count of the success messages, the two
// things that most export checks here rest on.
class VanteoOutputTest : public ViewerTest {
protected:
    int savedMessages() const
    {
        // Counts over the whole test, since nothing here clears the list, so a second successful
        // save is expected to give 2.
        return int(std::count_if(messages->asked.begin(), messages->asked.end(),
                                 [](const auto& a) { return a.text == "保存しました。"; }));
    }
    // Saves with the dispatch index into base in the test folder.
    void save(TfrmVanteo* w, int index, const QString& file)
    {
        // Both answers are queued before the click because the picker is asked inside Save1Click.
        // The range dialog is not covered, so a test with several pages calls answerRange before
        // this.
        messages->answerFile(file);
        messages->answerFilter(filterEntry(index));
        w->Save1Click();
    }
};

TEST_F(VanteoOutputTest, OnePageBitmapSaveWritesTheBaseNameWithoutRangeQuestion)
{
    TfrmVanteo* w = open(writePages("one.plt", 1));
    // A plot with one page keeps the chosen name as it is, without a page number, and the range
    // dialog stays hidden. The suggested name is the plot's name without its extension.
    save(w, 1, env.path("base.bmp"));
    const QImage saved(env.path("base.bmp"));
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(472, 677));
    EXPECT_FALSE(w->FileSaveDialog()->isVisible());
    EXPECT_EQ(savedMessages(), 1);
    ASSERT_EQ(messages->saveQuestions.size(), 1u);
    EXPECT_EQ(messages->saveQuestions[0].fileName, "one");
}

TEST_F(VanteoOutputTest, JpegRangeWritesNumberedPagesCutToTheFile)
{
    TfrmVanteo* w = open(writePages("twelve.plt", 12));
    answerRange(w, 3, 12);
    save(w, 3, env.path("base.jpg"));
    // The number in the name is the page number in the plot, not the position in the range, so the
    // first file is base0003.jpg.
    for (int page = 3; page <= 12; ++page)
        EXPECT_TRUE(QFileInfo::exists(env.path(QString::asprintf("base%04d.jpg", page))))
            << page;
    EXPECT_FALSE(QFileInfo::exists(env.path("base0002.jpg")));
    EXPECT_EQ(QImage(env.path("base0012.jpg")).size(), QSize(472, 677));

    // A range past the end is cut to the file's pages.
    answerRange(w, 11, 15);
    save(w, 1, env.path("cut.bmp"));
    EXPECT_TRUE(QFileInfo::exists(env.path("cut0011.bmp")));
    EXPECT_TRUE(QFileInfo::exists(env.path("cut0012.bmp")));
    EXPECT_FALSE(QFileInfo::exists(env.path("cut0013.bmp")));
}

// A disk that fills while a picture or metafile is written: an error naming the file, the old
// file kept, and no word of success.
TEST_F(VanteoOutputTest, ExportCutByAFullDiskIsAnErrorAndKeepsTheOldFile)
{
    TfrmVanteo* w = open(writePages("one.plt", 1));
    for (const auto& [index, name] : {std::pair{3, "base.jpg"}, std::pair{2, "base.wmf"}}) {
        env.write(name, {"old"});
        const QByteArray old = readAll(env.path(name));
        // The target exists, so the save asks before replacing it; the Yes lets it go on to the
        // write that is meant to fail.
        messages->answer(MsgResult::Yes);
        // The plan is set after the old file is written and cleared right after the save. Left in
        // place, it would also hit the file written in the next round.
        veks::files::SetFaultPlan({100, -1, -1});
        save(w, index, env.path(name));
        veks::files::SetFaultPlan({});
        EXPECT_EQ(savedMessages(), 0) << name;
        EXPECT_TRUE(std::any_of(messages->asked.begin(), messages->asked.end(),
                                [&](const auto& a) { return a.text.contains(name); }))
            << name;
        EXPECT_EQ(readAll(env.path(name)), old) << name;
    }
}

TEST_F(VanteoOutputTest, OneQuestionNamesTheFilesItWouldReplace)
{
    TfrmVanteo* w = open(writePages("twelve.plt", 12));
    env.write("base0003.jpg", {"old"});
    env.write("base0005.jpg", {"old"});
    answerRange(w, 3, 6);
    // Pages 3 and 5 have files already, 4 and 6 do not. The one No stops the whole range, so
    // base0004.jpg is not written either, although nothing stood in its way.
    messages->answer(MsgResult::No);
    save(w, 3, env.path("base.jpg"));
    const auto replace = std::find_if(messages->asked.begin(), messages->asked.end(),
                                      [](const auto& a) { return a.text.contains("replaced"); });
    ASSERT_NE(replace, messages->asked.end());
    EXPECT_TRUE(replace->text.contains("base0003.jpg"));
    EXPECT_TRUE(replace->text.contains("base0005.jpg"));
    EXPECT_FALSE(QFileInfo::exists(env.path("base0004.jpg")));
    EXPECT_EQ(savedMessages(), 0);
}

TEST_F(VanteoOutputTest, UnwritableTargetGivesOneMessageNamingItAndNoSavedMessage)
{
    TfrmVanteo* w = open(writePages("three.plt", 3));
    // A plain file where a folder is expected makes every path below it impossible to open.
    env.write("notafolder", {"x"});
    const QString target = env.path("notafolder/base.bmp");
    answerRange(w, 1, 3);
    save(w, 1, target);
    const auto errors = std::count_if(messages->asked.begin(), messages->asked.end(),
                                      [](const auto& a) { return a.type == MsgType::Error; });
    // All three pages would fail alike, but the save stops at the first one, and the message gives
    // the numbered name, not the name that was picked.
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(messages->asked.back().text.contains(env.path("notafolder/base0001.bmp")));
    EXPECT_EQ(savedMessages(), 0);
    // After the failure no plot is marked busy and the page slider shows again, so the viewer can
    // be used further.
    EXPECT_EQ(TfrmVanteo::BusyPlot(), nullptr);
    EXPECT_TRUE(w->TrackBar1->isVisibleTo(w));
}

TEST_F(VanteoOutputTest, BrushFilesKeepAtMostOneLoadedPattern)
{
    TfrmVanteo* w = open(writePages("one.plt", 1));
    env.write("nopicture.bmp", {"not a picture"});
    messages->answerFile(env.path("nopicture.bmp"));
    w->BrushGet1Click();
    // A file that is not a picture adds no pattern, and the message gives its path.
    EXPECT_EQ(w->ImageList2.size(), PlotPatterns::kBuiltInCount);
    ASSERT_FALSE(messages->asked.empty());
    EXPECT_TRUE(messages->asked.back().text.contains(env.path("nopicture.bmp")));

    for (const QColor& color : {QColor(Qt::red), QColor(Qt::blue)}) {
        QImage brush(16, 16, QImage::Format_RGB32);
        brush.fill(color);
        // A colour name reads like #ff0000, and mid(1) drops the # to give ff0000.bmp.
        const QString path = env.path(color.name().mid(1) + ".bmp");
        brush.save(path, "BMP");
        messages->answerFile(path);
        w->BrushGet1Click();
    }
    // The blue brush takes the place of the red one, so there is one pattern beyond the built-in
    // ones. The 16 by 16 picture is reduced to 8 by 8, which makes 7,7 its last pixel.
    ASSERT_EQ(w->ImageList2.size(), PlotPatterns::kBuiltInCount + 1);
    EXPECT_EQ(w->ImageList2.last().size(), QSize(8, 8));
    EXPECT_EQ(QColor(w->ImageList2.last().pixel(7, 7)), QColor(Qt::blue));
}

TEST_F(VanteoOutputTest, PrintsTheChosenPagesAndLeavesCopiesToTheUser)
{
    QStringList lines{"FM A4 PO  0  3  5  1  2"};
    for (int p = 1; p <= 3; ++p)
        lines << "PL   20.00  150.00   3" << "PL  200.00  250.00   2"
              << (p < 3 ? "PL    0.00    0.00 777" : "PL    0.00    0.00 999");
    TfrmVanteo* w = open(env.write("fm.plt", lines));
    // This is the printer object that the command itself uses. Sending it to a PDF file beforehand
    // lets the test count the printed pages.
    QPrinter& printer = w->Output().Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(env.path("printed.pdf"));
    messages->answerPrint(true, false, 1, 2);
    w->Print1Click();
    ASSERT_EQ(messages->printQuestions.size(), 1u);
    EXPECT_EQ(messages->printQuestions[0].maxPage, 3);
    EXPECT_EQ(pdfPageCount(env.path("printed.pdf")), 2);
    EXPECT_EQ(printer.copyCount(), 1);
    EXPECT_EQ(w->Panel3->text(), QString());

    // A cancelled print dialog prints nothing.
    QFile::remove(env.path("printed.pdf"));
    // No answer is queued this time. The earlier PDF has been removed, since a leftover would look
    // like a new print.
    w->Print1Click();
    EXPECT_FALSE(QFileInfo::exists(env.path("printed.pdf")));
}

TEST_F(VanteoOutputTest, CopyPutsThePageOnTheClipboard)
{
    TfrmVanteo* w = open(writePages("three.plt", 3));
    // Cleared first, so a picture left by an earlier copy can't satisfy the check.
    QApplication::clipboard()->clear();
    w->Copy1Click();
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(472, 677));
}

TEST_F(VanteoOutputTest, AviOfThreePagesHasTheIndexAndRateOfItsInterval)
{
    TfrmVanteo* w = open(writePages("three.plt", 3));
    answerRange(w, 1, 3);
    save(w, 4, env.path("clip.avi"));
    const QByteArray avi = readAll(env.path("clip.avi"));
    // A frame is 472 x 3 = 1416 bytes a row, times 677 rows = 958632, plus an 8-byte chunk header
    // = 958640. Three frames take 2875920 and the index 8 + 3 x 16 = 56, which leaves 2048 for the
    // headers.
    ASSERT_EQ(avi.size(), 2878024);
    // The RIFF size leaves out its own tag and length field, hence the 8 bytes less.
    EXPECT_EQ(u32At(avi, 4), 2878024u - 8);
    const qsizetype idx = avi.indexOf("idx1");
    ASSERT_GT(idx, 0);
    // The chunk header takes 8 bytes, each entry 16, and the frame's offset sits 8 bytes into the
    // entry. Offsets count from the movi tag, so they run 4, 4 + 958640 = 958644 and 1917284.
    EXPECT_EQ(u32At(avi, idx + 8 + 8), 4u);
    EXPECT_EQ(u32At(avi, idx + 8 + 16 + 8), 958644u);
    EXPECT_EQ(u32At(avi, idx + 8 + 32 + 8), 1917284u);
    // Microseconds per frame: half a second between pages, the same as the 2/1 frame rate that
    // ffprobe reports below.
    EXPECT_EQ(u32At(avi, 32), 500000u);
    EXPECT_EQ(w->TrackBar1->value(), 1);
    EXPECT_EQ(savedMessages(), 1);

    // An interval of 0.3 seconds is stored as the exact fraction 10/3 frames a second, with rate
    // 10 over scale 3, and is not rounded to 3.
    VanteoSettings().AnimetonTerm = 0.3;
    answerRange(w, 1, 2);
    save(w, 4, env.path("third.avi"));
    const QByteArray third = readAll(env.path("third.avi"));
    ASSERT_GT(third.size(), 2048);
    EXPECT_EQ(u32At(third, 32), 300000u);
    EXPECT_EQ(u32At(third, 128), 3u);   // scale
    EXPECT_EQ(u32At(third, 132), 10u);  // rate

    // An interval of 0 has no frame rate, so the save ends with a warning and leaves no file.
    VanteoSettings().AnimetonTerm = 0;
    answerRange(w, 1, 2);
    save(w, 4, env.path("none.avi"));
    EXPECT_FALSE(QFileInfo::exists(env.path("none.avi")));
    EXPECT_EQ(messages->asked.back().caption, "Warning");

    READER("ffprobe", (QStringList{"-v", "error", "-show_entries",
                                   "stream=codec_name,width,height,r_frame_rate,nb_frames",
                                   "-of", "default=noprint_wrappers=1",
                                   env.path("clip.avi")}),
           probe);
    EXPECT_EQ(probeCode, 0) << probe.toStdString();
    for (const char* line : {"codec_name=rawvideo", "width=472", "height=677",
                             "r_frame_rate=2/1", "nb_frames=3"})
        EXPECT_TRUE(probe.contains(line)) << line << "\n" << probe.toStdString();
}

TEST_F(VanteoOutputTest, RasterPdfOfThreePagesPassesTheReaders)
{
    TfrmVanteo* w = open(writePages("three.plt", 3));
    // Selects the form in which each page is one JPEG picture. The page measures as many points as
    // the picture has pixels, 472 by 677.
    VanteoSettings().AcrbatVector = false;
    answerRange(w, 1, 3);
    save(w, 5, env.path("raster.pdf"));
    ASSERT_TRUE(QFileInfo::exists(env.path("raster.pdf")));
    EXPECT_EQ(savedMessages(), 1);
    READER("qpdf", (QStringList{"--check", env.path("raster.pdf")}), check);
    EXPECT_EQ(checkCode, 0) << check.toStdString();
    READER("pdfinfo", (QStringList{env.path("raster.pdf")}), info);
    // The output includes the error channel, so a complaint from pdfinfo shows up here even if it
    // can still list the pages.
    EXPECT_FALSE(info.contains("Warning") || info.contains("Error")) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\n")));
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+472 x 677 pts")));
    READER("pdfimages", (QStringList{"-list", env.path("raster.pdf")}), images);
    EXPECT_EQ(images.count(QRegularExpression("image\\s+472\\s+677\\s+rgb.*jpeg")), 3)
        << images.toStdString();
}

TEST_F(VanteoOutputTest, WmfSaveWritesAPlaceableMetafileReadersTake)
{
    TfrmVanteo* w = open(env.write("drawing.plt", drawingPages(1)));
    save(w, 2, env.path("page.wmf"));
    const QByteArray wmf = readAll(env.path("page.wmf"));
    ASSERT_GT(wmf.size(), 40);
    EXPECT_EQ(wmf.left(4), QByteArray("\xD7\xCD\xC6\x9A", 4));
    // The size field counts 16-bit words and leaves out the 22-byte placeable header in front, so
    // twice its value plus 22 has to be the file length.
    EXPECT_EQ(qsizetype(u32At(wmf, 22 + 6)) * 2 + 22, wmf.size());
    quint32 largest = 0;
    int last = -1;
    // The records start at 40, after the 22-byte placeable header and the 18-byte standard one.
    // Each begins with its length in words and a function code, 3 words at least. Checking that
    // minimum also keeps a zero length from looping forever.
    for (qsizetype at = 40; at < wmf.size();) {
        const quint32 words = u32At(wmf, at);
        ASSERT_GE(words, 3u);
        ASSERT_LE(at + qsizetype(words) * 2, wmf.size());
        last = u16At(wmf, at + 4);
        EXPECT_NE(last, 0x0626);
        EXPECT_NE(last, 0x0A32);
        largest = std::max(largest, words);
        at += qsizetype(words) * 2;
    }
    // Function 0 is the record that ends a metafile. The header must also state the size of the
    // largest record, which the loop has worked out.
    EXPECT_EQ(last, 0);
    EXPECT_EQ(u32At(wmf, 22 + 12), largest);
    EXPECT_EQ(savedMessages(), 1);

    READER("wmf2svg", (QStringList{"-o", env.path("page.svg"), env.path("page.wmf")}), svg);
    EXPECT_EQ(svgCode, 0) << svg.toStdString();
    // Lower-cased so that both spellings of the hex colour match; a converter may write red by
    // name or by number.
    const QString picture = QString::fromUtf8(readAll(env.path("page.svg"))).toLower();
    EXPECT_TRUE(picture.contains("fill:red") || picture.contains("fill:#ff0000"))
        << picture.left(2000).toStdString();
}

TEST_F(VanteoOutputTest, CopyAsMetafileGivesAnEnhancedMetafileAndAPicture)
{
    TfrmVanteo* w = open(env.write("drawing.plt", drawingPages(3)));
    // Selects the metafile form of the copy. The plain picture is still offered beside it, for
    // programs that don't take metafiles.
    VanteoSettings().ClipBordForm = 1;
    QApplication::clipboard()->clear();
    w->Copy1Click();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    const QByteArray emf = data->data("image/x-emf");
    ASSERT_GT(emf.size(), 108);
    EXPECT_EQ(u32At(emf, 0), 1u);
    EXPECT_EQ(emf.mid(40, 4), QByteArray(" EMF"));
    // The header is itself the first record. It holds the file size at 48, the record count at 52,
    // and the description's length at 60 and offset at 64. That length counts UTF-16 characters,
    // not bytes.
    EXPECT_EQ(u32At(emf, 48), quint32(emf.size()));
    const QString description =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(emf.constData() + u32At(emf, 64)),
                           u32At(emf, 60));
    EXPECT_TRUE(description.startsWith(QStringLiteral("VekS")));
    EXPECT_TRUE(description.contains(QStringLiteral("drawing.plt")));
    bool redBrush = false;
    quint32 type = 0, records = 0;
    // Record sizes are in bytes here, unlike in the WMF, at least 8 and a multiple of 4. The count
    // includes the header and the closing record, type 14.
    for (qsizetype at = 0; at < emf.size(); ++records) {
        type = u32At(emf, at);
        const quint32 size = u32At(emf, at + 4);
        ASSERT_GE(size, 8u);
        ASSERT_EQ(size % 4, 0u);
        ASSERT_LE(at + qsizetype(size), emf.size());
        // Type 39 creates a brush, with its colour 16 bytes in. Red is the low byte of that value,
        // so 0x0000FF is pure red and not blue.
        if (type == 39 && u32At(emf, at + 16) == 0x0000FF)
            redBrush = true;
        at += size;
    }
    EXPECT_EQ(type, 14u);
    EXPECT_EQ(records, u32At(emf, 52));
    EXPECT_TRUE(redBrush);
    EXPECT_TRUE(data->hasImage());
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(472, 677));
    // The copy leaves no metafile behind in the viewer.
    EXPECT_TRUE(w->PageMetafile().isEmpty());
}

TEST_F(VanteoOutputTest, VectorPdfOfThreePagesPassesTheReaders)
{
    TfrmVanteo* w = open(env.write("drawing.plt", drawingPages(3)));
    VanteoSettings().AcrbatVector = true;
    answerRange(w, 1, 3);
    save(w, 5, env.path("vector.pdf"));
    const QByteArray pdf = readAll(env.path("vector.pdf"));
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(savedMessages(), 1);
    // The parentheses inside the text are escaped, since bare ones would delimit the string.
    // Searching the raw bytes works because this page content is not compressed.
    EXPECT_TRUE(pdf.contains("(a\\(b\\)c) Tj"));
    EXPECT_FALSE(pdf.contains("/Linearized"));
    READER("qpdf", (QStringList{"--check", env.path("vector.pdf")}), check);
    EXPECT_EQ(checkCode, 0) << check.toStdString();
    READER("pdfinfo", (QStringList{env.path("vector.pdf")}), info);
    EXPECT_FALSE(info.contains("Warning") || info.contains("Error")) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\n")));
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+472 x 677 pts")));
    READER("pdffonts", (QStringList{env.path("vector.pdf")}), fonts);
    // The Japanese text needs a CID font with a Shift-JIS encoding, the Latin text a simple
    // WinAnsi font. That pdftotext finds both texts shows they were written as text and not as
    // shapes.
    EXPECT_TRUE(fonts.contains(QRegularExpression("CID TrueType\\s+90ms-RKSJ-H")))
        << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QRegularExpression("TrueType\\s+WinAnsi"))) << fonts.toStdString();
    READER("pdftotext", (QStringList{env.path("vector.pdf"), "-"}), text);
    EXPECT_TRUE(text.contains(QStringLiteral("縦断図"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("a(b)c"))) << text.toStdString();
}

namespace {

QString systemPython()
{
    // The system interpreter goes before the one on the path, because distribution packages such
    // as python3-odf are installed for it.
    return QFileInfo::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3")
                                                 : QStandardPaths::findExecutable("python3");
}

// Runs a python script with the module when it is installed.
bool runPython(const char* module, const QString& script, const QString& file, QString& output)
{
    // False means either that the module can't be imported or that the script failed. In the first
    // case output is left untouched, and a caller can use that to tell the two apart.
    const QString python = systemPython();
    if (python.isEmpty() ||
        QProcess::execute(python, {"-c", QStringLiteral("import ") + module}) != 0)
        return false;
    int code = 0;
    runReader(python, {"-c", script, file}, output, code);
    return code == 0;
}

} // namespace

TEST_F(VanteoOutputTest, DxfOfTwoPagesIsADrawingThatCadReadersTake)
{
    TfrmVanteo* w = open(env.write("drawing.plt", drawingPages(2)));
    answerRange(w, 1, 2);
    save(w, 6, env.path("cad.dxf"));
    ASSERT_TRUE(QFileInfo::exists(env.path("cad.dxf")));
    EXPECT_EQ(savedMessages(), 1);
    QString out;
    // Prints one fact a line as a key and a value, which the checks below pick out. Colour 1 is
    // red in the DXF colour index.
    const QString script = QStringLiteral(
        "import sys, ezdxf\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "msp = doc.modelspace()\n"
        "print('polylines', len(msp.query('LWPOLYLINE')))\n"
        "print('red', len([e for e in msp.query('LWPOLYLINE') if e.dxf.color == 1]))\n"
        "for t in msp.query('TEXT'): print('text', t.dxf.text)\n"
        "xs = [p[0] for e in msp.query('LWPOLYLINE') for p in e.get_points()]\n"
        "print('wide', max(xs) - min(xs) > 400)\n"
        "print('errors', len(doc.audit().errors))\n");
    // Skips only when nothing was printed. A script that broke off leaves its traceback in out,
    // and the checks below then fail and show it.
    if (!runPython("ezdxf", script, env.path("cad.dxf"), out) && out.isEmpty())
        GTEST_SKIP() << "ezdxf is not installed";
    // The red box of each page, in red.
    const auto number = [&out](const char* key) {
        const QRegularExpressionMatch m =
            QRegularExpression(QString::fromLatin1(key) + " (\\d+)").match(out);
        // A key that is not found gives -1. The check for at least 2 polylines catches that before
        // the comparison of two missing counts could pass as equal.
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    EXPECT_GE(number("polylines"), 2) << out.toStdString();
    EXPECT_EQ(number("red"), number("polylines")) << out.toStdString();
    EXPECT_EQ(out.count(QStringLiteral("text 縦断図")), 2) << out.toStdString();
    EXPECT_EQ(out.count(QStringLiteral("text a(b)c")), 2) << out.toStdString();
    EXPECT_TRUE(out.contains("wide True")) << out.toStdString();   // the pages side by side
    EXPECT_TRUE(out.contains("errors 0")) << out.toStdString();
}

TEST_F(VanteoOutputTest, TheSaveFilterNamesEachTypeOnce)
{
    const QStringList entries =
        FileDialogTexts::qtFilter(TVanteoOutput::SaveFilter()).split(QStringLiteral(";;"));
    // The order matters as much as the count, because the position of an entry plus one is the
    // index that picks the export.
    ASSERT_EQ(entries.size(), 6);
    EXPECT_EQ(entries[0], "Bitmap (*.bmp)");
    EXPECT_EQ(entries[1], "Metafile (*.wmf)");
    EXPECT_EQ(entries[5], "DXF (*.dxf)");
}

TEST_F(VanteoOutputTest, SpreadsheetExportHasOneTablePerPageInOrder)
{
    TfrmVanteo* w = open(writePages("three.plt", 3));
    answerRange(w, 1, 3);
    messages->answerFile(env.path("sheets.ods"));
    w->MicrosoftExcel1Click();
    const QByteArray ods = readAll(env.path("sheets.ods"));
    ASSERT_GT(ods.size(), 100);
    EXPECT_EQ(ods.left(4), QByteArray("PK\x03\x04"));
    // An OpenDocument package starts with an uncompressed entry named mimetype, so that its type
    // can be read from fixed places: the compression method at 8 and the name at 30.
    EXPECT_EQ(u16At(ods, 8), 0);  // stored
    EXPECT_EQ(ods.mid(30, 8), QByteArray("mimetype"));
    EXPECT_EQ(messages->openedDocuments, QStringList{env.path("sheets.ods")});
    ASSERT_EQ(messages->saveQuestions.size(), 1u);
    EXPECT_EQ(messages->saveQuestions[0].fileName, "three.ods");
    QString listing;
    if (!runPython(
            "odf",
            "import sys\n"
            "from odf.opendocument import load\n"
            "from odf import table, draw\n"
            "doc = load(sys.argv[1])\n"
            "for t in doc.spreadsheet.getElementsByType(table.Table):\n"
            "    f = t.getElementsByType(draw.Frame)\n"
            "    print(t.getAttribute('name'), len(f), ' '.join(\n"
            "        x.getAttribute('width') + 'x' + x.getAttribute('height') for x in f))\n",
            env.path("sheets.ods"), listing))
        GTEST_SKIP() << "python3-odf is not installed";
    // Sizes are in points, at 0.75 a pixel: 472 pixels give 354pt and 677 give 507.75pt.
    EXPECT_EQ(listing.trimmed(), "Page(1) 1 354ptx507.75pt\nPage(2) 1 354ptx507.75pt\n"
                                 "Page(3) 1 354ptx507.75pt");
}

TEST_F(VanteoOutputTest, TextExportPutsOnePicturePerPage)
{
    TfrmVanteo* w = open(writePages("three.plt", 3));
    answerRange(w, 1, 3);
    messages->answerFile(env.path("pages.odt"));
    w->MicrosoftWord1Click();
    ASSERT_TRUE(QFileInfo::exists(env.path("pages.odt")));
    EXPECT_EQ(w->TrackBar1->value(), 1);
    QString listing;
    if (!runPython("odf",
                   "import sys\n"
                   "from odf.opendocument import load\n"
                   "from odf import text, draw\n"
                   "doc = load(sys.argv[1])\n"
                   "print('frames', len(doc.text.getElementsByType(draw.Frame)))\n"
                   "p = doc.text.getElementsByType(text.P)\n"
                   "print('breaks', len([x for x in p if x.getAttribute('stylename') == 'P1']))\n",
                   env.path("pages.odt"), listing))
        GTEST_SKIP() << "python3-odf is not installed";
    EXPECT_TRUE(listing.contains("frames 3")) << listing.toStdString();
    // Breaks stand between pages, so three pictures need two.
    EXPECT_TRUE(listing.contains("breaks 2")) << listing.toStdString();
}

TEST_F(VanteoOutputTest, ExportWritesNothingWhenCancelledAndNamesTheStageWhenUnwritable)
{
    TfrmVanteo* w = open(writePages("three.plt", 3));
    answerRange(w, 1, 2);
    w->JustSystem1Click();  // the picker is cancelled
    EXPECT_TRUE(messages->openedDocuments.isEmpty());
    EXPECT_TRUE(messages->asked.empty());

    env.write("notafolder", {"x"});
    // The second run gets a file name, but its parent is a plain file, so the write itself fails.
    // The message then names the failed step, and no document is opened.
    answerRange(w, 1, 2);
    messages->answerFile(env.path("notafolder/pages.odt"));
    w->JustSystem1Click();
    ASSERT_FALSE(messages->asked.empty());
    EXPECT_EQ(messages->asked.back().caption, "エラー");
    EXPECT_TRUE(messages->asked.back().text.startsWith(
        QStringLiteral("JustSystem 一太郎とのアクセスに失敗しました。ErrorCode = ")));
    EXPECT_TRUE(messages->openedDocuments.isEmpty());
}

TEST_F(VanteoOutputTest, SampleCaseListingSavesPdfAndAviThatReadersTake)
{
    // A copy of the sample's case files, listed three names to a page.
    const QString copy = env.path("sample");
    QStringList names;
    QDirIterator it(QStringLiteral(VEKS_SAMPLE_DIR "/Sample.file"), QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // Relative paths keep the subfolders, so files of the same name don't collide. QFile::copy
        // neither creates folders nor overwrites, which is why the folder is made first.
        const QString relative = QDir(QStringLiteral(VEKS_SAMPLE_DIR)).relativeFilePath(source);
        QDir().mkpath(QFileInfo(copy + "/" + relative).absolutePath());
        ASSERT_TRUE(QFile::copy(source, copy + "/" + relative));
        names << relative;
    }
    // The iterator gives no fixed order, so sorting keeps the pages the same from run to run.
    names.sort();
    ASSERT_GE(names.size(), 3);
    TVanteoLib doc;
    doc.ClearPages();
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Names 0 to 2 go on the first page and name 3 starts the second. The check on i > 0
        // avoids an empty page at the front.
        if (i > 0 && i % 3 == 0)
            doc.AddPage();
        TVanteoPage* page = doc.CurrentPage();
        if (i % 3 == 0) {
            page->AddNewPen(1);
            page->AddPenColor(1, 0, 0, 160);
            page->AddText(QStringLiteral("ケース一覧"), 20, 40, 8, 0);
        }
        // The three names stand at 80, 110 and 140, each with its rule 10 below.
        page->AddText(names[i], 20, 80 + 30 * (i % 3), 5, 0);
        page->AddLine(3, 20, 90 + 30 * (i % 3));
        page->AddLine(2, 180, 90 + 30 * (i % 3));
    }
    const QString plot = env.path("cases.plt");
    ASSERT_TRUE(doc.WritePlotFile(plot));
    TfrmVanteo* w = open(plot, QStringLiteral("Case files"));
    const int pages = w->TrackBar1->maximum();
    ASSERT_GE(pages, 2);

    bool grabbed = false;
    // Takes a picture of the window while the AVI export draws page 2. The flag limits it to one,
    // since the PDF export that follows may draw that page again.
    QObject::connect(w, &TfrmVanteo::PageDrawn, w, [&](int page) {
        if (page == 2 && !grabbed) {
            grabbed = true;
            grab(w, "TfrmVanteo-output");
        }
    });
    answerRange(w, 1, pages);
    save(w, 4, env.path("cases.avi"));
    EXPECT_TRUE(grabbed);
    VanteoSettings().AcrbatVector = true;
    answerRange(w, 1, pages);
    save(w, 5, env.path("cases.pdf"));
    EXPECT_EQ(savedMessages(), 2);

    READER("qpdf", (QStringList{"--check", env.path("cases.pdf")}), check);
    EXPECT_EQ(checkCode, 0) << check.toStdString();
    READER("pdftotext", (QStringList{env.path("cases.pdf"), "-"}), text);
    // Looks for the file name without its folders, although the page shows the whole relative
    // path.
    for (const QString& name : names)
        EXPECT_TRUE(text.contains(QFileInfo(name).fileName())) << name.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ケース一覧")));
    // Counts the frames by reading them, not by trusting the number in the header.
    READER("ffprobe", (QStringList{"-v", "error", "-count_frames", "-show_entries",
                                   "stream=codec_name,nb_read_frames", "-of",
                                   "default=noprint_wrappers=1", env.path("cases.avi")}),
           probe);
    EXPECT_EQ(probeCode, 0) << probe.toStdString();
    EXPECT_TRUE(probe.contains("codec_name=rawvideo"));
    EXPECT_TRUE(probe.contains(QStringLiteral("nb_read_frames=%1").arg(pages)))
        << probe.toStdString();
}

TEST_F(VanteoOutputTest, CropToDataSavesJustTheDrawing)
{
    TfrmVanteo* w = open(env.write("box.plt", {"NP   1", "CL  1255  0  0",
                                               "PL   20.00   20.00   3", "PL   60.00   40.00   2",
                                               "PL    0.00    0.00 999"}));
    VanteoSettings().JustSizeArea = true;
    save(w, 1, env.path("crop.bmp"));
    const QImage crop(env.path("crop.bmp"));
    ASSERT_FALSE(crop.isNull());
    EXPECT_LT(crop.width(), 472 / 2);
    EXPECT_LT(crop.height(), 677 / 2);
    // The line spans 40 by 20 units, so the cropped picture should be about twice as wide as it is
    // high, give or take a few pixels of rounding and pen width.
    EXPECT_LT(std::abs(crop.width() - 2 * crop.height()), 4)
        << crop.width() << "x" << crop.height();
    // The line runs from corner to corner of the picture.
    auto red = [&](int x, int y) {
        // Searches two pixels to each side and accepts a slightly mixed red, so that smoothing and
        // line ends don't decide the result.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (crop.valid(x + dx, y + dy) && qRed(crop.pixel(x + dx, y + dy)) > 200 &&
                    qGreen(crop.pixel(x + dx, y + dy)) < 100)
                    return true;
        return false;
    };
    const int r = crop.width() - 1, b = crop.height() - 1;
    // Either diagonal will do, so the check does not depend on which way the y axis runs.
    EXPECT_TRUE((red(0, 0) && red(r, b)) || (red(0, b) && red(r, 0)));
}

TEST_F(VanteoOutputTest, NoOutputStartsWhileAPageIsDrawn)
{
    TfrmVanteo* w = open(writePages("three.plt", 3));
    VanteoSettings().PlotPriority = 1;
    bool ranDuringDrawing = false;
    // The timer is queued before the drawing starts and fires while the draw call handles events.
    // All three commands have to return without asking anything.
    QTimer::singleShot(0, w, [&] {
        ranDuringDrawing = TfrmVanteo::BusyPlot() != nullptr;
        w->Save1Click();
        w->Print1Click();
        w->MicrosoftExcel1Click();
    });
    w->DrawCurrentPage();
    // Runs the timer now if the drawing did not, so that it can't fire after the test's local
    // variables are gone.
    QApplication::processEvents();
    // Without this the empty question lists would prove little, as the commands might have run
    // after the drawing had ended.
    ASSERT_TRUE(ranDuringDrawing);
    EXPECT_TRUE(messages->saveQuestions.empty());
    EXPECT_TRUE(messages->printQuestions.empty());
}

TEST_F(VanteoOutputTest, PrinterSetUpRedrawsOnlyWhenConfirmed)
{
    TfrmVanteo* w = open(writePages("three.plt", 3));
    int drawn = 0;
    // Connected after the plot is opened, so the first drawing is not counted.
    QObject::connect(w, &TfrmVanteo::PageDrawn, w, [&](int) { ++drawn; });
    w->PrintSet1Click();  // cancelled
    EXPECT_EQ(drawn, 0);
    messages->answerPrinterSetup(true);
    w->PrintSet1Click();
    EXPECT_EQ(drawn, 1);
}
