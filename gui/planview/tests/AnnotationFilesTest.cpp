/*
 * Checks how annotation shapes are written to and read from the pair DrawData.csv and
 * DrawData.txt. drawSample puts six shapes into the fixture's layer; DrawDataCsv and DrawDataTxt
 * turn the layer set into bytes, while SaveDrawData and LoadDrawData go through a temporary
 * folder. The tests compare exact text, a round trip into a second layer set, and the outcome for
 * damaged lines, a failed write and an empty layer.
 */
#include "DrawDataFile.h"
#include "Layers.h"
#include "PlanViewFixture.h"

#include "ImageSurface.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>

namespace {

// Splits the bytes into lines and expects the last one to be closed by CR LF. The split leaves an
// empty piece after the final break, which is dropped; empty input is one empty piece and so gives
// no lines.
QStringList crLfLines(const QByteArray& bytes)
{
    EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n"));
    QStringList lines = QString::fromUtf8(bytes).split("\r\n");
    lines.removeLast();
    return lines;
}

// Fixture with one layer in a layer set. The members are built in the order written and destroyed
// in reverse, so the layer goes before the set and the surface it was given.
class AnnotationFiles : public ::testing::Test {
protected:

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        layer.Number = 1;
    }

    // A line, a circle, a text with commas and quotes, the symbols TREE and FOO, a polygon.
    void drawSample()
    {
        // Pixel and world points are set separately and do not correspond, so mixing them up would
        // show in the written text.
        TLine* line = layer.Add<TLine>(1);
        line->P1 = {10, 20};
        line->P2 = {30, 40};
        line->Color = QColor(1, 2, 3);
        line->WorldP1 = {1234.5, -0.25};
        line->WorldP2 = {1300.125, 10};
        TCircle* circle = layer.Add<TCircle>(2);
        circle->P1 = {50, 60};
        circle->Radius = 7;
        circle->WorldP1 = {5, 6};
        circle->WorldRadius = 14;
        circle->Hidden = true;
        TContent* text = layer.Add<TContent>(3);
        text->P1 = {70, 80};
        text->Text = "a, \"b\" ,c";
        text->Angle = 0.785398163397448;
        text->Font.setPointSize(12);
        text->Font.setBold(true);
        text->WorldP1 = {7, 8};
        for (const char* name : {"TREE", "FOO"}) {
            // Count() is 3 and then 4 here, which gives the symbols the IDs 4 and 5.
            TSymbol* symbol = layer.Add<TSymbol>(layer.Count() + 1);
            symbol->SymbolName = name;
            symbol->P1 = {100, 100};
            symbol->P2 = {130, 130};
            symbol->WorldP1 = {1, 2};
            symbol->WorldP2 = {3, 4};
        }
        TPolyRect* poly = layer.Add<TPolyRect>(6);
        // Five points for four corners: the last repeats the first to close the outline.
        poly->Points = {QPoint(1, 1), QPoint(1, 9), QPoint(9, 9), QPoint(9, 1), QPoint(1, 1)};
        for (std::size_t i = 0; i < 5; ++i)
            poly->WorldPoints[i] = {poly->Points[i].x() * 1.5, poly->Points[i].y() * 2.5};
    }

    QString path(const char* name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    PlanTestApplication app;   // before the widgets
    ImageSurface image;
    TLays lays{&image};
    TLay layer{lays, &image};
};

TEST_F(AnnotationFiles, TheCsvHoldsOnePaddedLinePerShape)
{
    drawSample();
    const QStringList csv = crLfLines(DrawDataCsv(lays));
    ASSERT_EQ(csv.size(), 6);
    // Numbers are right-aligned to 15 characters, reals with four decimals. The third field is the
    // ID, followed by P1 and P2; the colour 1, 2, 3 stands just before the world points, and the
    // last field is 0 for a visible shape.
    EXPECT_EQ(csv[0],
              "              1,              0,              1,             10,             20,"
              "             30,             40,              1,              1,              2,"
              "              3,      1234.5000,        -0.2500,      1300.1250,        10.0000,"
              "              0,");
    EXPECT_TRUE(csv[1].endsWith("        14.0000,              1,")) << "hidden circle";
    // The text is put in quotes and its own quotes are doubled, so its commas do not end the
    // field.
    EXPECT_TRUE(csv[2].contains(",\"a, \"\"b\"\" ,c\","));
    // The name stands directly before the 15 characters of WorldP1.X, with no comma between them.
    EXPECT_TRUE(csv[3].contains("TREE         1.0000,"));
    EXPECT_TRUE(csv[4].contains("FOO         1.0000,"));
    // Of the 28 fields, 20 are the pixel and world coordinates of the five points; the comma at
    // the line's end adds the empty one.
    EXPECT_EQ(SplitDrawDataFields(csv[5].toUtf8()).size(), 29) << "28 fields and the empty last";
}

TEST_F(AnnotationFiles, TheTextFileHoldsCodesAndWorldPointsAndAnEmptyRecordForUnknownSymbols)
{
    drawSample();
    const QStringList txt = crLfLines(DrawDataTxt(lays));
    // A known shape takes two lines, its code and its data, whereas FOO leaves a single empty
    // line. The hidden circle is written as well, and the text appears without the quoting of the
    // CSV.
    const QStringList expected = {
        "1",
        "      1234.5000,        -0.2500,      1300.1250,        10.0000,",
        "2",
        "         5.0000,         6.0000,        14.0000,",
        "5",
        "         7.0000,         8.0000,0.785398163397448,12,a, \"b\" ,c,",
        "6",
        "         1.0000,         2.0000,         3.0000,         4.0000,",
        "",
        "3",
        "         1.5000,         2.5000,         1.5000,        22.5000,        13.5000,"
        "        22.5000,        13.5000,         2.5000,         1.5000,         2.5000,",
    };
    EXPECT_EQ(txt, expected);
}

TEST_F(AnnotationFiles, WrittenShapesReadBackEqual)
{
    drawSample();
    QString error;
    ASSERT_TRUE(SaveDrawData(path("DrawData.csv"), lays, error)) << error.toStdString();
    EXPECT_TRUE(QFile::exists(path("DrawData.txt")));
    ImageSurface other;
    TLays otherLays(&other);
    TLay read(otherLays, &other);
    read.Number = 1;
    QString warning;
    ASSERT_TRUE(LoadDrawData(path("DrawData.csv"), read, warning));
    EXPECT_TRUE(warning.isEmpty()) << warning.toStdString();
    ASSERT_EQ(read.Count(), 6);
    // Comparing the whole CSV covers every written field at once; the checks after it look at the
    // shapes themselves.
    EXPECT_EQ(DrawDataCsv(otherLays), DrawDataCsv(lays));
    const auto& text = static_cast<const TContent&>(*read.Items(2));
    EXPECT_EQ(text.Text, "a, \"b\" ,c");
    EXPECT_TRUE(text.Font.bold());
    EXPECT_TRUE(read.Items(1)->Hidden);
    EXPECT_EQ(static_cast<const TSymbol&>(*read.Items(4)).SymbolName, "FOO");
    // The length is not in the file, so reading has to work it out from the ends (10, 20) and (30,
    // 40).
    EXPECT_DOUBLE_EQ(static_cast<const TLine&>(*read.Items(0)).Length, std::hypot(20, 20));
}

TEST_F(AnnotationFiles, RealsUseAPointWhateverTheLocale)
{
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale on this machine";
    drawSample();
    const QByteArray csv = DrawDataCsv(lays);
    // The locale belongs to the whole process, so it is set back before the check. With a decimal
    // comma, 1234,5000 would read as two fields.
    std::setlocale(LC_ALL, "C.UTF-8");
    EXPECT_TRUE(csv.contains("1234.5000,"));
}

TEST_F(AnnotationFiles, AnEmptyLineEndsReadingAndADamagedLineDropsOnlyItsShape)
{
    const QByteArray good = "1,0,7,1,2,3,4,1,0,0,0,1.0,2.0,3.0,4.0,0,\r\n";
    const QByteArray bytes = "   \r\n" + good + "1,1,8,5,5\r\n" + good + "\r\n" + good;
    QString warning;
    ReadDrawData(bytes, "DrawData.csv", layer, warning);
    EXPECT_EQ(layer.Count(), 2) << "blank line skipped, short circle dropped, stop at empty";
    EXPECT_EQ(warning, "DrawData.csv: line 3");
    EXPECT_EQ(layer.Items(0)->ID, 7);
}

TEST_F(AnnotationFiles, AFailedTextFileKeepsTheOldPair)
{
    drawSample();
    QString error;
    ASSERT_TRUE(SaveDrawData(path("DrawData.csv"), lays, error));
    QByteArray oldCsv, oldTxt;
    ASSERT_TRUE(readBytes(path("DrawData.csv"), oldCsv));
    ASSERT_TRUE(readBytes(path("DrawData.txt"), oldTxt));
    // Makes the layer differ from the saved one, so a file that was overwritten could not equal
    // its old copy.
    layer.Items(0)->Release();
    // A folder where the staged text file would go makes its write fail.
    ASSERT_TRUE(QDir(dir.path()).mkdir("DrawData.txt.new"));
    EXPECT_FALSE(SaveDrawData(path("DrawData.csv"), lays, error));
    EXPECT_TRUE(error.endsWith("DrawData.txt"));
    QByteArray csv, txt;
    // Only the text file fails, yet the CSV must keep its old bytes too: the two are replaced
    // together or not at all.
    ASSERT_TRUE(readBytes(path("DrawData.csv"), csv));
    ASSERT_TRUE(readBytes(path("DrawData.txt"), txt));
    EXPECT_EQ(csv, oldCsv);
    EXPECT_EQ(txt, oldTxt);
}

// Both files are still created, with no bytes in them, and loading the empty CSV counts as
// success.
TEST_F(AnnotationFiles, AnEmptyLayerGivesTwoEmptyFiles)
{
    QString error;
    ASSERT_TRUE(SaveDrawData(path("DrawData.csv"), lays, error));
    EXPECT_EQ(QFileInfo(path("DrawData.csv")).size(), 0);
    EXPECT_EQ(QFileInfo(path("DrawData.txt")).size(), 0);
    QString warning;
    EXPECT_TRUE(LoadDrawData(path("DrawData.csv"), layer, warning));
    EXPECT_EQ(layer.Count(), 0);
}

}  // namespace
