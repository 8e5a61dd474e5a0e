/*
 * Steps back and forward through saved states of a project's grid. TakeSnapshot stores the three
 * grid files under the current SnapshotIndex and then raises it, so the index is the next free
 * number and the state on screen is index - 1. Going back or forward copies a stored set over the
 * work files, reloads the grid and restores the division settings pushed under the same number. A
 * step that cannot be completed must leave both index and work files alone.
 */
#include "GridTestProject.h"

#include "ProgramDir.h"
#include "Rprj.h"
#include "SnapshotFolder.h"
#include "SplitUndoLists.h"
#include "TMeshGenerateInfo.h"
#include "TRCalcData.h"
#include "TRMeshData.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>

namespace {

QByteArray bytesOf(const QString& path)
{
    QByteArray b;
    readBytes(path, b);
    return b;
}

} // namespace

class ProjectSnapshotTest : public GridProjectTest {
protected:
    void SetUp() override
    {
        // TMPDIR is redirected before anything else is set up, so the snapshot folder falls inside
        // tempRoot and not in the temporary folder shared with other programs.
        m_savedTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", tempRoot.path().toLocal8Bit());
        GridProjectTest::SetUp();
        // A saved project: the data folder holds the three grid files of a regeneration.
        ASSERT_TRUE(project->RegenerateGrid(0));
        project->DataDir = dataDir.path() + "/";
        for (const char* name : {"Surface.csv", "calcdata.csv", "calcdata.txt"})
            ASSERT_TRUE(QFile::copy(work(name), project->DataDir + name));
        WizardStep = 2;
        OpenedFromTitle = 0;
        SplitUndoList.clear();
    }
    void TearDown() override
    {
        GridProjectTest::TearDown();
        // qgetenv gives an empty array for a variable that was not set, so in that case it is
        // removed again and not left as an empty string.
        if (m_savedTmp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_savedTmp);
        WizardStep = 0;
    }

    // What the Open command does.
    void open()
    {
        // Reset before the push, because the undo entry is stored with the index and has to match
        // snapshot 0.
        project->SnapshotIndex = 0;
        project->SnapshotTaken = false;
        project->SnapshotCount = 0;
        const TMeshGenerateInfo& info = *project->SurEdit->GenerateInfo;
        PushSplitUndo(info.Block, info.SplitID, info.Split, info.SplitP1, info.SplitP2,
                      project->SnapshotIndex, info.BlockNum(), info.SplitNum());
        project->TakeSnapshot();
    }
    // A division change as the division dialog makes it: settings pushed, grid regenerated,
    // snapshot taken.
    void divide(int32_t split)
    {
        TMeshGenerateInfo& info = *project->SurEdit->GenerateInfo;
        info.Split = {split};
        // Pushed while SnapshotIndex still holds the number that the coming snapshot will get;
        // TakeSnapshot moves it on. After open() the first division is stored as entry 1, together
        // with the files numbered 1.
        PushSplitUndo(info.Block, info.SplitID, info.Split, info.SplitP1, info.SplitP2,
                      project->SnapshotIndex, info.BlockNum(), info.SplitNum());
        ASSERT_TRUE(project->RegenerateGrid(0));
        project->TakeSnapshot();
    }
    QString snapshot(const QString& name) const { return JoinPath(project->TempDir, name); }
    QStringList snapshotFiles() const
    {
        return QDir(project->TempDir).entryList(QDir::Files, QDir::Name);
    }

    QTemporaryDir tempRoot;
    QTemporaryDir dataDir;

private:
    QByteArray m_savedTmp;
};

TEST_F(ProjectSnapshotTest, OpenLeavesExactlySnapshotZero)
{
    // Leftovers of an earlier run, and a file of the user's that is not a snapshot.
    ASSERT_TRUE(SnapshotFolder::prepare(SnapshotFolder::path()));
    writeTextLinesCrLf(JoinPath(SnapshotFolder::path(), "Surface7.csv"), {"old"});
    writeTextLinesCrLf(JoinPath(SnapshotFolder::path(), "keep.txt"), {"mine"});
    // With this work file gone, the comparison at the end passes only if opening copies it back
    // from the data folder.
    QFile::remove(work("calcdata.txt"));

    open();
    EXPECT_EQ(project->SnapshotIndex, 1);
    EXPECT_TRUE(project->SnapshotTaken);
    EXPECT_TRUE(project->TempDir.startsWith(tempRoot.path()));
    // QDir::Name sorts by case, so the capital S comes before the small c. Surface7.csv is swept
    // away as an old snapshot, while keep.txt stays.
    EXPECT_EQ(snapshotFiles(),
              (QStringList{"Surface0.csv", "calcdata0.csv", "calcdata0.txt", "keep.txt"}));
    for (auto [snap, name] : {std::pair{"Surface0.csv", "Surface.csv"},
                              {"calcdata0.csv", "calcdata.csv"},
                              {"calcdata0.txt", "calcdata.txt"}}) {
        EXPECT_EQ(bytesOf(snapshot(snap)), bytesOf(project->DataDir + name)) << snap;
        EXPECT_EQ(bytesOf(work(name)), bytesOf(project->DataDir + name)) << name;
    }
}

TEST_F(ProjectSnapshotTest, BackAndForwardStepThroughRegenerations)
{
    open();
    divide(2);
    divide(3);
    EXPECT_EQ(project->SnapshotIndex, 3);
    const QByteArray second = bytesOf(snapshot("calcdata2.txt"));
    EXPECT_EQ(bytesOf(work("calcdata.txt")), second);

    // Cleared so that the mark seen afterwards can only come from the step back.
    project->MeshData->Modified = false;
    project->SnapshotBack();
    EXPECT_EQ(project->SnapshotIndex, 2);
    EXPECT_TRUE(project->MeshData->Modified);
    EXPECT_EQ(bytesOf(work("calcdata.txt")), bytesOf(snapshot("calcdata1.txt")));
    EXPECT_EQ(bytesOf(work("Surface.csv")), bytesOf(snapshot("Surface1.csv")));
    // Snapshot 1 has 2 cells in each of two stretches, so 2 * 2 + 1 = 5 rows; stepping forward to
    // 3 cells gives 2 * 3 + 1 = 7.
    EXPECT_EQ(project->CalcData->NI, 5);
    EXPECT_EQ(project->SurEdit->GenerateInfo->Split, std::vector<int32_t>{2});
    EXPECT_EQ(plan.resets, 1);

    project->SnapshotForward();
    EXPECT_EQ(project->SnapshotIndex, 3);
    EXPECT_EQ(bytesOf(work("calcdata.txt")), second);
    EXPECT_EQ(project->CalcData->NI, 7);
    EXPECT_EQ(project->SurEdit->GenerateInfo->Split, std::vector<int32_t>{3});
    EXPECT_EQ(plan.resets, 2);
}

TEST_F(ProjectSnapshotTest, BackAtSectionStepFromTitleReturnsToTheOpenedGrid)
{
    OpenedFromTitle = 1;
    open();
    divide(2);
    divide(3);
    // At this step, for a project opened from the title, going back skips the divisions in
    // between. An ordinary step would stop at snapshot 1 with 5 rows, while the opened grid has 3.
    WizardStep = 3;
    project->SnapshotBack();
    EXPECT_EQ(bytesOf(work("calcdata.txt")), bytesOf(snapshot("calcdata0.txt")));
    EXPECT_EQ(project->CalcData->NI, 3);
}

TEST_F(ProjectSnapshotTest, MissingSnapshotKeepsTheWorkFiles)
{
    open();
    divide(2);
    divide(3);
    const QByteArray current = bytesOf(work("calcdata.txt"));
    // Only one file of the set is missing. The other two must not be copied either, or the work
    // folder would mix two states.
    QFile::remove(snapshot("Surface1.csv"));
    project->SnapshotBack();
    EXPECT_EQ(project->SnapshotIndex, 3);
    EXPECT_EQ(bytesOf(work("calcdata.txt")), current);
    EXPECT_FALSE(messages->asked.empty());
}

TEST_F(ProjectSnapshotTest, DataFolderWithoutGridFilesTakesNoSnapshot)
{
    // One absent grid file is enough: a snapshot is taken of all three or not at all.
    QFile::remove(project->DataDir + "calcdata.csv");
    open();
    EXPECT_EQ(project->SnapshotIndex, 0);
    EXPECT_FALSE(project->SnapshotTaken);
}

TEST_F(ProjectSnapshotTest, SymbolicLinkInPlaceOfTheFolderIsRefused)
{
    QDir(tempRoot.path()).mkdir("elsewhere");
    // The name is that of a snapshot file, so sweeping old snapshots through the link would delete
    // it.
    const QString victim = tempRoot.filePath("elsewhere/Surface0.csv");
    writeTextLinesCrLf(victim, {"someone else's"});
    ASSERT_TRUE(QFile::link(tempRoot.filePath("elsewhere"), SnapshotFolder::path()));
    QFile::remove(work("Surface.csv"));
    open();
    EXPECT_EQ(project->SnapshotIndex, 0);
    EXPECT_EQ(project->SnapshotCount, 0);
    // The work files still come from the opened project, once.
    EXPECT_EQ(bytesOf(work("Surface.csv")), bytesOf(project->DataDir + "Surface.csv"));
    // A second attempt is refused too: the failure at opening does not let later snapshots
    // through.
    project->TakeSnapshot();
    EXPECT_EQ(project->SnapshotIndex, 0);
    EXPECT_TRUE(QFile::exists(victim));
    EXPECT_FALSE(QFile::exists(tempRoot.filePath("elsewhere/calcdata0.txt")));
    ASSERT_FALSE(messages->asked.empty());
    EXPECT_EQ(messages->asked.back().type, MsgType::Error);
}
