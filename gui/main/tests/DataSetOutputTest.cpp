/*
 * Drives the data-set output dialog of a running main window and checks what it leaves behind: the
 * plot file DatSet.plt, copies of case files, messages and viewer requests. The fixture opens a
 * copy of the sample and replaces the dialog's viewer hook with one that only records its
 * arguments. Tests that press Button1 call FormShow first, then set the tick boxes, and read a
 * written plot back through PlotFile. File and message questions are answered by the messages
 * object, so an answer must be queued before the click that needs it.
 */
#include "MainTestSupport.h"

#include "LangText.h"
#include "TFormSet.h"
#include "TRCalcData.h"
#include "TRParamData.h"
#include "TRParamList.h"
#include "TRProject.h"
#include "TVeksParts.h"
#include "TextFile.h"
#include "TfrmMain.h"
#include "TfrmOutDataSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTabBar>

namespace {

// The plot file's lines, and its pages: the paper-form records and the end-of-page lines.
struct PlotFile {
    QStringList lines;
    int paperForms = 0;
    int pageEnds = 0;   // 777 after a page, 999 after the last

    // Reports an unreadable file with EXPECT, because a constructor cannot use the fatal ASSERT
    // forms; the test then goes on with whatever lines were read.
    explicit PlotFile(const QString& path)
    {
        EXPECT_TRUE(readTextLines(path, lines)) << path.toStdString();
        for (const QString& l : lines) {
            if (l.startsWith("FM"))
                ++paperForms;
            // The blank before the number belongs to the match, so a line ending in 1777 does not
            // count as a page end.
            if (l.startsWith("PL") && (l.endsWith(" 777") || l.endsWith(" 999")))
                ++pageEnds;
        }
    }
    // Counts lines, not occurrences: a line holding the text twice adds one. An empty text would
    // match every line.
    int Count(const QString& text) const
    {
        int n = 0;
        for (const QString& l : lines)
            n += l.contains(text) ? 1 : 0;
        return n;
    }
    QStringList Starting(const char* code) const
    {
        QStringList found;
        for (const QString& l : lines) {
            if (l.startsWith(QLatin1String(code)))
                found << l;
        }
        return found;
    }
};

// The main window with the program's parts on a copy of the sample, and its data-set output.
class DataSetOutput : public MainFixture {
protected:
    void SetUp() override
    {
        MainFixture::SetUp();
        main = ShowMainWindow(realParts, {CopySample()});
        dialog = forms->frmOutDataSet;
        // Path and caption are joined with a bar so that one string comparison checks both.
        // Returning nullptr means that no viewer window is made.
        dialog->OpenViewer = [this](const QString& plot, const QString& caption) {
            viewers << plot + "|" + caption;
            return nullptr;
        };
    }

    TRProject& P() { return main->Project(); }

    // Sets all six boxes, clearing those not named, so a test does not depend on what FormShow
    // left ticked.
    void Only(std::initializer_list<QCheckBox*> ticked)
    {
        for (QCheckBox* box : {dialog->CheckBox1, dialog->CheckBox2, dialog->CheckBox3,
                               dialog->CheckBox4, dialog->CheckBox5, dialog->CheckBox6})
            box->setChecked(std::find(ticked.begin(), ticked.end(), box) != ticked.end());
    }

    TVeksParts realParts;
    TfrmMain* main = nullptr;
    TfrmOutDataSet* dialog = nullptr;
    QStringList viewers;
};

TEST_F(DataSetOutput, FiftyFiveLinesFillOnePageAndLeaveTheTitleOnASecond)
{
    // A grid of 53 nodes: calcdata.txt has its two head lines and 53 node lines.
    P().CalcData->ResizeNodes(53, 1);
    dialog->FormShow();
    Only({dialog->CheckBox1});
    GrabScreen(*dialog, "TfrmOutDataSet");
    dialog->Button1->click();
    QStringList grid;
    ASSERT_TRUE(readTextLines(bin + "calcdata.txt", grid));
    // The page counts below mean something only for exactly 55 lines, 2 + 53, so another size
    // stops the test here.
    ASSERT_EQ(grid.size(), 55);

    const PlotFile plot(bin + "DatSet.plt");
    EXPECT_EQ(plot.paperForms, 2);
    EXPECT_EQ(plot.pageEnds, 2);
    EXPECT_EQ(plot.Starting("FM"), QStringList({"FM  9  1  0", "FM  9  1  0"}));
    const QString title = GetLangText(QStringLiteral("OutDataSet"), QStringLiteral("str1"));
    EXPECT_EQ(plot.Count(title), 2);
    // pageEnds counts 777 and 999 alike, so the closing 999 needs a check of its own.
    EXPECT_TRUE(plot.lines.last().endsWith(" 999"));
    EXPECT_EQ(viewers, QStringList({bin + "DatSet.plt|" + dialog->windowTitle()}));
    EXPECT_EQ(dialog->result(), 1);
}

TEST_F(DataSetOutput, TheAttributeFigureHasAPagePerAttributeWithTheNodesWhereThePlanShowsThem)
{
    dialog->FormShow();
    Only({dialog->CheckBox5});
    const TRCalcData& grid = *P().CalcData;
    int captions = 0;
    int integerNodeDefs = 0;
    for (const TAttrType& def : grid.AttrDefs) {
        captions += def.Caption.isEmpty() ? 0 : 1;
        integerNodeDefs += !def.Caption.isEmpty() && !def.IsEdge && !def.IsReal ? 1 : 0;
    }
    // With a single caption, one page per attribute could not be told from one page for all.
    ASSERT_GT(captions, 1);
    ASSERT_GT(integerNodeDefs, 0);
    dialog->Button1->click();
    const PlotFile plot(bin + "DatSet.plt");
    EXPECT_EQ(plot.pageEnds, captions);
    // Integer node attributes are circles around each node's plan pixel.
    const QStringList circles = plot.Starting("EL");
    // Each such attribute draws one circle per node: 2 attributes on 100 nodes give 200 records.
    // The assertion also keeps the indexing below in range, where circles[n] belongs to the first
    // attribute drawn.
    ASSERT_EQ(circles.size(), integerNodeDefs * grid.NodeCount);
    for (int n : {0, grid.NodeCount / 2, grid.NodeCount - 1}) {
        const QPoint pixel = P().NodeToImagePoint(n);
        const QString& line = circles[n];
        // After the two-letter code come fields eight characters wide, at 2, 10 and 18. Pixels are
        // divided by 2.359, so pixel 236 becomes 100.04; the tolerance of 0.006 covers rounding to
        // two decimals.
        EXPECT_NEAR(line.mid(2, 8).toDouble(), pixel.x() / 2.359, 0.006) << n;
        EXPECT_NEAR(line.mid(10, 8).toDouble(), pixel.y() / 2.359, 0.006) << n;
        EXPECT_NEAR(line.mid(18, 8).toDouble(), 2 / 2.359, 0.006) << n;
    }
    EXPECT_EQ(viewers.size(), 1);
}

TEST_F(DataSetOutput, TheFileTabWritesCopiesIdenticalToTheCasesOwn)
{
    ASSERT_GT(P().ParamList->Count(), 0);
    const QString caseDir = P().DataDir + P().ParamList->GetCase(0)->Folder;
    // Gives the case a result file with known bytes, so that there is something to copy.
    ASSERT_TRUE(writeBytes(caseDir + "Case.out", "result block\r\n  1.0  2.0\r\n"));
    dialog->FormShow();
    dialog->TabControl1->setCurrentIndex(1);
    EXPECT_FALSE(dialog->CheckBox5->isEnabled());
    Only({dialog->CheckBox3, dialog->CheckBox4, dialog->CheckBox6});
    const QString out = work + "copies/";
    ASSERT_TRUE(QDir().mkpath(out));
    // The answers are queued in the order in which the dialog asks for the three ticked files,
    // Case.dat first.
    for (const char* name : {"Case.dat", "HQ.dat", "Case.out"})
        messages->answerFile(out + name);
    dialog->Button1->click();
    for (const char* name : {"Case.dat", "HQ.dat", "Case.out"})
        EXPECT_EQ(ReadAll(out + name), ReadAll(caseDir + name)) << name;
    EXPECT_EQ(messages->saveQuestions.size(), 3u);
    EXPECT_EQ(messages->saveQuestions[0].fileName, "Case.dat");
    EXPECT_TRUE(viewers.isEmpty());
}

TEST_F(DataSetOutput, APlotFileThatCannotBeWrittenIsNamedAndNoViewerOpens)
{
    // A folder of the same name takes the plot file's place, so it cannot be opened for writing
    // whatever rights the user has.
    ASSERT_TRUE(QDir().mkpath(bin + "DatSet.plt"));
    dialog->FormShow();
    Only({dialog->CheckBox2});
    dialog->Button1->click();
    EXPECT_TRUE(viewers.isEmpty());
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_TRUE(messages->asked[0].text.contains(bin + "DatSet.plt"));
}

TEST_F(DataSetOutput, TheCommandAsksAboutAnUnsavedProjectAndShowsTheDialog)
{
    // Gives the command something to ask about; answered No it must stop before the dialog,
    // answered Yes it must go on to it.
    P().SurEdit->Modified = true;
    messages->answer(MsgResult::No);
    main->mCompDataSave->trigger();
    EXPECT_FALSE(messages->modalWindows.contains("frmOutDataSet"));
    messages->answer(MsgResult::Yes);
    main->mCompDataSave->trigger();
    EXPECT_TRUE(messages->modalWindows.contains("frmOutDataSet"));
    EXPECT_EQ(dialog->ComboBox1->count(), P().ParamList->Count());
}

}  // namespace
