/*
 * Checks that a project on disk is one whole save, the old or the new one, however a save is
 * interrupted. Faults are planned through veks::files, which makes writing or renaming fail, and
 * one test kills a saving process instead. Each save carries a number in everything it changes, so
 * a mixture of two saves shows as numbers that disagree. Snapshots of the folder are compared for
 * the rest. A project is locked while it is open, so an object has to release it before another
 * can open the same file.
 */
#include "MainTestSupport.h"

#include "DurableFile.h"
#include "MessageService.h"
#include "TFormSet.h"
#include "TRCalcData.h"
#include "TRMeshData.h"
#include "TRMeshDataItem.h"
#include "TRParamData.h"
#include "TRParamList.h"
#include "TRProject.h"
#include "TextFile.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Every file under folder with its bytes, by relative path.
QMap<QString, QByteArray> Snapshot(const QString& folder)
{
    // Hidden and system files are included, so a temporary file left behind by a save shows as a
    // difference too.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The lock file belongs to the open project and not to what was saved.
        if (!path.endsWith("VekS.lock"))
            files[QDir(folder).relativeFilePath(path)] = ReadAll(path);
    }
    return files;
}

// The files that differ between two snapshots, by name.
std::string Differences(const QMap<QString, QByteArray>& a, const QMap<QString, QByteArray>& b)
{
    // The first loop finds files that are missing from b or changed, the second those found in b
    // alone, so a name is listed once. An empty result means the same files with the same bytes.
    QStringList names;
    for (auto it = a.begin(); it != a.end(); ++it) {
        if (!b.contains(it.key()) || b[it.key()] != it.value())
            names << it.key();
    }
    for (auto it = b.begin(); it != b.end(); ++it) {
        if (!a.contains(it.key()))
            names << it.key();
    }
    return names.join(", ").toStdString();
}

class SaveFaults : public MainFixture {
protected:
    void SetUp() override
    {
        MainFixture::SetUp();
        vek = CopySample();
        folder = QFileInfo(vek).absolutePath();
    }
    void TearDown() override
    {
        // The plan is set apart from any project object, so it is cleared here even when a test
        // stopped early; otherwise it could reach the next test's files.
        veks::files::SetFaultPlan({});
        MainFixture::TearDown();
    }
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    void OpenSample(TRProject& p)
    {
        p.ReadSystemIni(bin + "VekS_jp.ini");
        ASSERT_TRUE(p.Open(vek));
        ASSERT_FALSE(p.CancelFlag);
        p.CasesInUse = true;
    }
    // Changes every file a save writes, marking the save number n in each.
    static void ChangeEverything(TRProject& p, int n)
    {
        p.Author = QStringLiteral("save %1").arg(n);
        p.SurEdit->Modified = true;
        // Keeps the step between 1 and 5 for any n from 0 up: save 7 gives 1 + 7 % 5 = 3.
        p.SurEdit->WizStep = 1 + n % 5;
        p.MeshData->Modified = true;
        p.CalcData->NotSaved = true;
        for (int s = 0; s < p.MeshData->Count(); ++s)
            p.MeshData->GetItem(s)->Points[0].Elevation = 100 + n;
        for (int c = 0; c < p.ParamList->Count(); ++c) {
            p.ParamList->GetCase(c)->Title = QStringLiteral("save %1").arg(n);
            p.ParamList->GetCase(c)->Modified = true;
        }
    }
    QString vek;
    QString folder;
};

TEST_F(SaveFaults, FullDiskAtAnyOffsetNamesTheFilesAndKeepsTheWholeOldSave)
{
    const QMap<QString, QByteArray> old = Snapshot(folder);
    // Bytes that one save writes, counted as the full size of every file it added or changed. A
    // file that is new has an empty value in the earlier snapshot and so counts as changed.
    long long total = 0;
    {
        // The size of a whole save, measured on a copy.
        const QString copy = CopySample("measure");
        TRProject p;
        p.ReadSystemIni(bin + "VekS_jp.ini");
        ASSERT_TRUE(p.Open(copy));
        p.CasesInUse = true;
        const QMap<QString, QByteArray> before = Snapshot(QFileInfo(copy).absolutePath());
        ChangeEverything(p, 1);
        ASSERT_TRUE(p.Save(copy, 0));
        const QMap<QString, QByteArray> after = Snapshot(QFileInfo(copy).absolutePath());
        for (auto it = after.begin(); it != after.end(); ++it) {
            if (before.value(it.key()) != it.value())
                total += it.value().size();
        }
    }
    TRProject p;
    OpenSample(p);
    // Opening writes the section reader's log, the one the sample holds: the save's old files
    // are those after it.
    const QMap<QString, QByteArray> opened = Snapshot(folder);
    EXPECT_EQ(Differences(opened, old), "");
    for (int k = 0; k < 30; ++k) {
        // Spreads 30 stops over the save and stays below its end. With a total of 3000 bytes they
        // would fall at 0, 100, 200 and so on up to 2900.
        const long long offset = total * k / 30;
        ChangeEverything(p, k);
        messages->asked.clear();
        // The first number is the count of bytes after which writing fails; -1 leaves a fault out.
        veks::files::SetFaultPlan({offset, -1, -1});
        EXPECT_FALSE(p.Save(vek, 0)) << offset;
        veks::files::SetFaultPlan({});
        ASSERT_EQ(messages->asked.size(), 1u) << offset;
        EXPECT_TRUE(messages->asked[0].text.contains(folder)) << offset;
        // Compared with the state after opening, not after the previous round, so damage cannot
        // build up unnoticed over the rounds.
        EXPECT_EQ(Differences(Snapshot(folder), opened), "") << offset;
        EXPECT_TRUE(p.IsModified());
    }
    // The project still opens, and a save with room writes it.
    ASSERT_TRUE(p.Save(vek, 0));
    p.ReleaseProjectLock();
    TRProject q;
    q.ReadSystemIni(bin + "VekS_jp.ini");
    ASSERT_TRUE(q.Open(vek));
    // The last round changed the project with k = 29 and failed to save it; those changes were
    // still in memory for the save that had room.
    EXPECT_EQ(q.Author, "save 29");
    EXPECT_EQ(q.MeshData->Count(), p.MeshData->Count());
}

TEST_F(SaveFaults, FailingRenameIsReportedAndOpenFindsTheWholeNewSave)
{
    TRProject p;
    OpenSample(p);
    ChangeEverything(p, 7);
    // The second number makes a rename fail. The new contents have been written by then, so
    // although Save reports failure, the next Open finishes the job and the new save is found,
    // with the elevation 100 + 7 = 107.
    veks::files::SetFaultPlan({-1, 3, -1});
    EXPECT_FALSE(p.Save(vek, 0));
    veks::files::SetFaultPlan({});
    ASSERT_FALSE(messages->asked.empty());
    p.ReleaseProjectLock();
    TRProject q;
    q.ReadSystemIni(bin + "VekS_jp.ini");
    ASSERT_TRUE(q.Open(vek));
    EXPECT_EQ(q.Author, "save 7");
    ASSERT_GT(q.ParamList->Count(), 0);
    EXPECT_EQ(q.ParamList->GetCase(0)->Title, "save 7");
    EXPECT_DOUBLE_EQ(double(q.MeshData->GetItem(0)->Points[0].Elevation), 107.0);
    // The journal is gone once Open has completed the save.
    EXPECT_FALSE(QFile::exists(folder + "/Sample.file/Save.journal"));
}

// A child saving a project of 1,000 sections again and again is killed at random moments;
// Open then always finds one whole save.
TEST_F(SaveFaults, KilledSaveOfALargeProjectOpensAsOneWholeSave)
{
    {
        // The block ends this object before the child processes open the same project.
        TRProject p;
        OpenSample(p);
        const int sections = p.MeshData->Count();
        // Repeats the original sections in turn. With ten of them, section 10 is made from section
        // 0 and lies 10 * 10 = 100 further along.
        for (int s = sections; s < 1000; ++s) {
            const TRMeshDataItem* from = p.MeshData->GetItem(s % sections);
            TRMeshDataItem* to = p.MeshData->AddSection(from->Distance + 10.0 * s);
            // The assignment below overwrites the distance as well, so the new section's own is
            // kept and put back.
            const double distance = to->Distance;
            *to = *from;
            to->Distance = distance;
        }
        ChangeEverything(p, 0);
        ASSERT_TRUE(p.Save(vek, 0));
    }
    // A fixed seed gives the same series of delays in each run of the test.
    std::mt19937 random(26);
    for (int round = 0; round < 20; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TRProject p;
            p.ReadSystemIni(bin + "VekS_jp.ini");
            // A child that cannot open the project ends by itself with code 2, which the
            // WIFSIGNALED check below turns into a failure. _exit also keeps the child from
            // running the test program's own clean-up.
            if (!p.Open(vek))
                ::_exit(2);
            p.CasesInUse = true;
            // Each round starts at a new thousand, 1000, 2000 and so on, and the loop ends only
            // with the kill.
            for (int n = 1000 * (round + 1);; ++n) {
                ChangeEverything(p, n);
                p.Save(vek, 0);
            }
        }
        ::usleep(std::uniform_int_distribution<int>(50000, 600000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << round;

        TRProject q;
        q.ReadSystemIni(bin + "VekS_jp.ini");
        ASSERT_TRUE(q.Open(vek)) << round;
        ASSERT_EQ(q.MeshData->Count(), 1000) << round;
        const QString save = q.Author;
        // The number follows the five characters of "save ". Save 2003 must have elevation 2103 in
        // its sections and wizard step 1 + 2003 % 5 = 4; a different value means that parts of two
        // saves were mixed.
        const int n = save.mid(5).toInt();
        // Ten samples from 0 to 999, the first and the last section among them.
        for (int s = 0; s < 1000; s += 111)
            EXPECT_DOUBLE_EQ(double(q.MeshData->GetItem(s)->Points[0].Elevation), 100.0 + n)
                << round << " " << s;
        for (int c = 0; c < q.ParamList->Count(); ++c)
            EXPECT_EQ(q.ParamList->GetCase(c)->Title, save) << round;
        EXPECT_EQ(q.SurEdit->WizStep, 1 + n % 5) << round;
    }
}

TEST_F(SaveFaults, SecondObjectOnAHeldProjectIsRefused)
{
    TRProject p;
    OpenSample(p);
    TRProject q;
    q.ReadSystemIni(bin + "VekS_jp.ini");
    messages->asked.clear();
    EXPECT_FALSE(q.Open(vek));
    EXPECT_TRUE(q.CancelFlag);
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_TRUE(messages->asked[0].text.contains(vek));
    EXPECT_EQ(q.MeshData->Count(), 0);
    // Nor can it save over the project another holds.
    const QMap<QString, QByteArray> old = Snapshot(folder);
    EXPECT_FALSE(q.Save(vek, 1));
    EXPECT_EQ(Differences(Snapshot(folder), old), "");
    // Once the first lets go, the project opens.
    p.ReleaseProjectLock();
    // The refused Open left the flag set, so it is cleared before the second try.
    q.CancelFlag = false;
    EXPECT_TRUE(q.Open(vek));
}

TEST_F(SaveFaults, SaveNeverTakesWorkFilesAnotherInstanceWrote)
{
    // The first object takes the work files in bin and lives to the end of the test, so the second
    // cannot get them.
    TRProject first;
    ASSERT_TRUE(first.WorkFilesHeld());
    ASSERT_TRUE(writeBytes(bin + "calcdata.csv", "work file of the first instance\r\n"));
    TRProject second;
    EXPECT_FALSE(second.WorkFilesHeld());
    // The second neither removes the first's work files nor copies them.
    EXPECT_TRUE(QFile::exists(bin + "calcdata.csv"));
    OpenSample(second);
    const QByteArray before = ReadAll(folder + "/Sample.file/calcdata.csv");
    ChangeEverything(second, 3);
    ASSERT_TRUE(second.Save(vek, 0));
    // The second object changed and saved everything, yet this file keeps its bytes, because the
    // work file in bin belongs to the first.
    EXPECT_EQ(ReadAll(folder + "/Sample.file/calcdata.csv"), before);
}

}  // namespace
