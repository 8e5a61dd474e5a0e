/*
 * Checks how a case's results are handed to an external display tool: the program writes input
 * files, runs the tool in its own folder and opens the plot it leaves behind. A shell script
 * stands in for the tool and records where it ran, so the absence of ran-in.txt proves that it was
 * not started. Show picks the case and runs the command, and each test prepares Case.out, the tool
 * or its folder beforehand.
 */
#include "CaseRunTestSupport.h"

#include "LangText.h"
#include "TFormSet.h"
#include "TRProject.h"
#include "TVeksPlugin.h"
#include "TextFile.h"
#include "TfrmMain.h"
#include "TfrmOutCase.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

namespace {

class ResultHandOver : public CaseRunFixture {
protected:
    void SetUp() override
    {
        CaseRunFixture::SetUp();
        tool = FakeTool("pwd > ran-in.txt\n"
                        "out=$(sed -n 3p PostNew.ini | tr -d '\"\\r')\n"
                        "printf 'plot\\n' > \"$(dirname \"$out\")/lonplot.plt\"");
        toolDir = QFileInfo(tool).absolutePath() + "/";
        OpenSample();
    }

    // Runs the display command with the first case picked.
    void Show(bool grab = false)
    {
        // Queued before the command runs. The first case has to be preselected, since the answer
        // presses the button without choosing one.
        messages->answerDialog([grab](QDialog& d) {
            auto& picker = static_cast<TfrmOutCase&>(d);
            EXPECT_EQ(picker.ComboBox1->currentText(), "SampleFlood");
            if (grab)
                GrabScreen(picker, "TfrmOutCase");
            picker.Button1->click();
            return picker.result();
        });
        main->N3D1Click(0);
    }

    QStringList Lines(const QString& path)
    {
        QStringList lines;
        EXPECT_TRUE(readTextLines(path, lines)) << path.toStdString();
        return lines;
    }

    QString tool;
    QString toolDir;
};

TEST_F(ResultHandOver, WritesTheFourFilesRunsTheToolInItsFolderAndOpensThePlot)
{
    const QByteArray out = CaseOut(45);
    ASSERT_TRUE(writeBytes(data + "Case1/Case.out", out));
    Show(true);
    const QString caseOut = "\"" + data + "Case1/Case.out\"";
    const QString distance = "\"" + data + "Distance.txt\"";
    EXPECT_EQ(Lines(toolDir + "Post.ini"),
              QStringList({"Sample", "SampleFlood", caseOut, distance}));
    EXPECT_EQ(Lines(toolDir + "PostNew.ini"),
              QStringList({"Sample", "SampleFlood", caseOut, "\"" + data + "Case1/HQ.dat\"",
                           "\"" + data + "DrawData.txt\"", distance, "Language =0"}));
    EXPECT_EQ(ReadAll(data + "danmenPost.ini"),
              out.split('\n').mid(4, 7).join('\n') + '\n');
    QStringList rows;
    // Ten sections give 1,0 then 6,0.1 and so on up to 46,0.9. The first distance is written as 0
    // and not 0.0, hence the special case.
    for (int s = 0; s < 10; ++s)
        rows << QStringLiteral("%1,%2").arg(1 + 5 * s).arg(s == 0 ? "0" : QString("0.%1").arg(s));
    EXPECT_EQ(Lines(data + "Distance.txt"), rows);
    // pwd prints no trailing slash, so the one in toolDir is cut off.
    EXPECT_EQ(Lines(toolDir + "ran-in.txt"), QStringList({toolDir.chopped(1)}));
    EXPECT_EQ(parts.OpenedViewers, QStringList({data + "Case1/lonplot.plt|Profile plot"}));
    EXPECT_EQ(main->ViewerList.size(), 1);
    EXPECT_TRUE(messages->asked.empty());
}

// A tool that fails, or ends well without writing a plot: the plot of an earlier run is not
// shown as this run's; a failure shows the tool's message and status.
TEST_F(ResultHandOver, APlotIsShownOnlyWhenTheToolWroteItInThisRun)
{
    ASSERT_TRUE(writeBytes(data + "Case1/Case.out", CaseOut(45)));
    // With a plot already lying there, a check that the file exists is not enough to show that
    // this run wrote it.
    ASSERT_TRUE(writeBytes(data + "Case1/lonplot.plt", "earlier plot\n"));
    struct ToolCase {
        const char* body;
        const char* message;
    };
    // A null message marks the tool that ends well without a plot: nothing is shown and nothing is
    // reported.
    for (const ToolCase& c : {ToolCase{"echo 'no result for this case' >&2\nexit 1",
                                       "no result for this case"},
                              ToolCase{"exit 0", nullptr}}) {
        // Replaces the script at the same path, so the registered tool stays the same and only its
        // behaviour changes.
        Script(tool, c.body);
        messages->asked.clear();
        Show();
        EXPECT_TRUE(parts.OpenedViewers.isEmpty()) << c.body;
        if (!c.message) {
            EXPECT_TRUE(messages->asked.empty());
            continue;
        }
        ASSERT_EQ(messages->asked.size(), 1u);
        EXPECT_TRUE(messages->asked[0].text.contains(c.message));
        EXPECT_TRUE(messages->asked[0].text.contains("status 1"));
        EXPECT_TRUE(messages->asked[0].text.contains(tool));
    }
}

TEST_F(ResultHandOver, ACaseWithoutResultsIsRefusedAndNothingIsWritten)
{
    // No Case.out has been written in this test, so the command must stop before it creates any
    // hand-over file.
    Show();
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_EQ(messages->asked[0].text, GetLangText("main", "str58"));
    EXPECT_FALSE(QFileInfo::exists(toolDir + "Post.ini"));
    EXPECT_FALSE(QFileInfo::exists(data + "danmenPost.ini"));
    EXPECT_TRUE(parts.OpenedViewers.isEmpty());
}

TEST_F(ResultHandOver, AnUnwritableToolFolderStopsBeforeTheTool)
{
    ASSERT_TRUE(writeBytes(data + "Case1/Case.out", CaseOut(45)));
    // The folder can still be read and entered but takes no new files, so writing Post.ini fails.
    QFile::setPermissions(toolDir, QFile::ReadOwner | QFile::ExeOwner);
    Show();
    // Given back before the checks, because a failing ASSERT would leave the folder locked when
    // the work folder is cleaned up.
    QFile::setPermissions(toolDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_TRUE(messages->asked[0].text.contains(toolDir + "Post.ini"));
    EXPECT_FALSE(QFileInfo::exists(toolDir + "ran-in.txt"));
    EXPECT_TRUE(parts.OpenedViewers.isEmpty());
}

TEST_F(ResultHandOver, AResultFileClaimingMoreNodesThanItHoldsStopsAtOnce)
{
    QByteArray out = CaseOut(45);
    // The counts now claim 1000000 times 1000000, or 10^12 nodes, while the data behind them is
    // unchanged. That product does not fit in 32 bits, and reserving memory for it would fail, so
    // the claim has to be checked against what the file holds.
    out.replace("    3,    2,\r\n", "1000000,1000000,\r\n");
    ASSERT_TRUE(writeBytes(data + "Case1/Case.out", out));
    Show();
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_TRUE(messages->asked[0].text.contains(data + "Case1/Case.out"));
    EXPECT_FALSE(QFileInfo::exists(data + "danmenPost.ini"));
    EXPECT_FALSE(QFileInfo::exists(toolDir + "ran-in.txt"));
}

TEST_F(ResultHandOver, ASaveFileGoesToTheDesktopOpener)
{
    ASSERT_TRUE(writeBytes(data + "Case1/Case.out", CaseOut(45)));
    // With a path ending in .sav the hand-over files are still written, but the file goes to the
    // desktop's opener and no process is run. plot.sav itself need not exist, as the opener here
    // just records the name.
    P().PostPlugins->GetItem(0)->ExePath = toolDir + "plot.sav";
    Show();
    EXPECT_EQ(messages->openedDocuments, QStringList({toolDir + "plot.sav"}));
    EXPECT_TRUE(QFileInfo::exists(toolDir + "Post.ini"));
    EXPECT_FALSE(QFileInfo::exists(toolDir + "ran-in.txt"));
}

}  // namespace
