/*
 * Checks file compatibility in a scratch copy of the sample: one test reads the case and grid
 * files and writes the case back, the other runs the engine on them and reads its result. The
 * fixture makes a new copy for each test, so the result file of the engine run cannot make the
 * case look calculated in the other test.
 */
#include "SolverMain.h"
#include "TRCalcData.h"
#include "TRParamData.h"
#include "TRParamList.h"
#include "TextFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sstream>

// The files between VekS and VekSolver, on the sample project: what the project's readers and
// writers make of the sample's case files, and what the project's result reader makes of the
// engine's result file.
namespace {

// Stops at the first folder or file that fails, leaving a partial copy. Only files are listed, so
// empty folders are not recreated.
bool CopyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // The part after from keeps its leading slash: /a/Case1/HQ.dat copied from /a to /b
        // becomes /b/Case1/HQ.dat.
        const QString target = to + source.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

// A fatal failure in SetUp keeps the test body from running, so the tests can rely on data being a
// complete copy.
class SampleContract : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        data = work.filePath("Sample.file");
        ASSERT_TRUE(CopyTree(QString(VEKS_SAMPLE_DIR) + "/Sample.file", data));
    }

    QTemporaryDir work;
    QString data;
};

TEST_F(SampleContract, CaseFilesReadAndWriteBackUnchanged)
{
    TRParamList cases;
    QString error;
    ASSERT_TRUE(cases.LoadCases(data, &error)) << error.toStdString();
    ASSERT_EQ(cases.Count(), 1);
    TRParamData* c = cases.GetCase(0);
    EXPECT_EQ(c->Title, "SampleFlood");
    EXPECT_FALSE(c->Calculated);
    EXPECT_EQ(c->HQ.Count(), 5);
    // Five values 900 apart span 4 * 900 = 3600, the end time that the other test expects.
    EXPECT_EQ(c->HQ.Interval, 900);

    const QString rewritten = work.filePath("Case.dat");
    ASSERT_TRUE(c->SaveToFile(rewritten));
    QByteArray original, again;
    ASSERT_TRUE(readBytes(data + "/Case1/Case.dat", original));
    ASSERT_TRUE(readBytes(rewritten, again));
    // The whole text is compared, not parsed values, so a change in spacing alone fails too.
    EXPECT_EQ(again.toStdString(), original.toStdString());

    TRCalcData grid;
    ASSERT_TRUE(grid.LoadFromFile(data + "/calcdata.txt"));
    EXPECT_EQ(grid.NI, 46);
    EXPECT_EQ(grid.NJ, 14);
}

TEST_F(SampleContract, ResultReaderFollowsTheEnginesResultFile)
{
    const QString caseDir = data + "/Case1";
    CrLfWriter set;
    set.line("------SampleFlood------")
        .line('"' + caseDir + "/Case.dat\"")
        .line('"' + data + "/calcdata.txt\"")
        .line('"' + caseDir + "/HQ.dat\"")
        .line('"' + caseDir + "/Case.out\"")
        .line('"' + caseDir + "/Solver.log\"");
    ASSERT_TRUE(set.save(work.filePath("VekSolver.set")));

    std::ostringstream console;
    ASSERT_EQ(veks::solver::SolverMain(work.path().toStdString(), console),
              veks::solver::kRunComplete)
        << console.str();

    // The cases are loaded only after the run, because Calculated is expected to be true here but
    // false for the untouched sample.
    TRParamList cases;
    ASSERT_TRUE(cases.LoadCases(data));
    ASSERT_EQ(cases.Count(), 1);
    TRParamData* c = cases.GetCase(0);
    EXPECT_TRUE(c->Calculated);
    ASSERT_TRUE(c->Results.LoadFromFile(caseDir + "/Case.out"));
    const TOutParam& r = c->Results;
    EXPECT_EQ(r.NI, 46);
    EXPECT_EQ(r.NJ, 14);
    EXPECT_DOUBLE_EQ(r.EndTime, 3600.0);
    EXPECT_DOUBLE_EQ(r.OutInterval, 600.0);
    EXPECT_EQ(r.Count(), 7);   // block 0 and one every 600 s to the end
    EXPECT_DOUBLE_EQ(r.LastTime, 3600.0);
    EXPECT_EQ(r.ProgressPercent(), 100);
    ASSERT_EQ(r.GetStep(r.Count() - 1)->UnitCount(), 46 * 14);
}

}  // namespace
