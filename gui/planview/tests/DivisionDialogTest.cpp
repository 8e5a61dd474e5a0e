/*
 * Covers the two dialogs that set the grid divisions: along the river by ranges of sections, and
 * across it by blocks between flags. Tests fill the step-copy sections and the generate info
 * first, then show the dialog, which loads its grids from them. Edits stay in the grids until
 * Button1 stores them, and Button2 drops them. The counts read from a file and the undo list are
 * global, so SetUp empties both.
 */
#include "PlanViewFixture.h"

#include "Rprj.h"
#include "SplitUndoLists.h"
#include "StringGrid.h"
#include "TMeshGenerateInfo.h"
#include "TRCalcData.h"
#include "TRMeshData.h"
#include "TRSurEdit.h"
#include "TextFile.h"
#include "TfrmMakeSectionHor.h"
#include "TfrmMakeSectionVer.h"
#include "TfrmSectionEdit.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// One row of the range grid: the distances in km where it begins and ends, and its number of
// divisions.
struct Range {
    double from, to;
    int count;
};

// The division dialog over step-copy sections at the given distances.
class DivisionDialog : public PlanViewFixture {
protected:
    void SetUp() override
    {
        PlanViewFixture::SetUp();
        dialog = std::make_unique<TfrmMakeSectionHor>();
        ASSERT_TRUE(openSample());
        SplitFileCounts.clear();
        SplitUndoList.clear();
    }
    TMeshGenerateInfo& info() { return *project->SurEdit->GenerateInfo; }
    // Replaces the step-copy sections by empty ones at the given distances. The flag count limits
    // the blocks to one fewer, so the default of 4 allows three.
    void sections(std::initializer_list<double> distances, int flags = 4)
    {
        project->DivideMeshData->Clear();
        for (double d : distances)
            project->DivideMeshData->AddSection(d);
        project->DivideMeshData->MinFlagCount = flags;
    }
    void ranges(std::initializer_list<Range> rs)
    {
        // The number is set first, so that the three lists have room for the values written by
        // index below.
        info().SetSplitNum(int(rs.size()));
        int r = 0;
        for (const Range& range : rs) {
            info().SplitP1[std::size_t(r)] = range.from;
            info().SplitP2[std::size_t(r)] = range.to;
            info().Split[std::size_t(r)] = range.count;
            ++r;
        }
    }
    void TearDown() override
    {
        // The dialog holds a plain pointer to the project, so it goes before the base class takes
        // the project down.
        dialog.reset();
        PlanViewFixture::TearDown();
    }
    void show()
    {
        dialog->Project = project.get();
        dialog->FormShow();
    }
    // The rows as one text each, begin, end and count, so that a test can compare the whole grid
    // at once.
    QStringList rows() const
    {
        QStringList out;
        for (int r = 0; r < dialog->StringGrid1->RowCount(); ++r)
            out << dialog->StringGrid1->Cells(0, r) + " " + dialog->StringGrid1->Cells(1, r) + " " +
                       dialog->StringGrid1->Cells(2, r);
        return out;
    }
    // Picks an end distance as a user would: select the end cell, choose the entry, then run the
    // click handler. A failed assertion in here leaves this helper but not the calling test.
    void chooseEnd(int row, const QString& end)
    {
        ASSERT_TRUE(dialog->StringGrid1->SetCurrentCell(1, row));
        const int index = dialog->ComboBox1->findText(end);
        ASSERT_GE(index, 0) << end.toStdString();
        dialog->ComboBox1->setCurrentIndex(index);
        dialog->ComboBox1Click(index);
    }

    std::unique_ptr<TfrmMakeSectionHor> dialog;
};

TEST_F(DivisionDialog, AnEndOverLaterRangesMergesThemAndAnEarlyEndOfTheLastAddsOne)
{
    sections({0, 2, 5, 9, 12});
    ranges({{0, 2, 1}, {2, 5, 2}, {5, 9, 3}, {9, 12, 4}});
    show();
    // The new end 9 covers the ranges 2 to 5 and 5 to 9, which disappear. The changed range keeps
    // its own count of 1.
    chooseEnd(0, "9Km");
    EXPECT_EQ(rows(), QStringList({"0Km 9Km 1", "9Km 12Km 4"}));
    EXPECT_EQ(dialog->StaticText1->text(), "2");

    // Choosing the end a range already has changes nothing.
    chooseEnd(1, "12Km");
    EXPECT_EQ(dialog->StringGrid1->RowCount(), 2);
    // Moving the end back leaves a gap from 2 to 9, which the following range closes by starting
    // at 2.
    chooseEnd(0, "2Km");
    EXPECT_EQ(rows(), QStringList({"0Km 2Km 1", "2Km 12Km 4"}));
    // The last range has no follower to stretch, so the rest from 5 to 12 becomes a new range with
    // count 1.
    chooseEnd(1, "5Km");
    EXPECT_EQ(rows(), QStringList({"0Km 2Km 1", "2Km 5Km 4", "5Km 12Km 1"}));
    EXPECT_EQ(dialog->StaticText1->text(), "3");
}

TEST_F(DivisionDialog, DeleteJoinsTheNextRangeAndKeepsTheCount)
{
    sections({0, 2, 5, 9});
    ranges({{0, 2, 3}, {2, 5, 1}, {5, 9, 2}});
    show();
    dialog->StringGrid1->SetCurrentCell(2, 0);
    // The selected range takes over the end of the next one, giving 0 to 5, and keeps its count of
    // 3 while the count 1 of the joined range is lost.
    dialog->Delete1Click();
    EXPECT_EQ(rows(), QStringList({"0Km 5Km 3", "5Km 9Km 2"}));
    EXPECT_EQ(dialog->StaticText1->text(), "2");
    dialog->StringGrid1->SetCurrentCell(2, 1);
    dialog->Delete1Click();   // the last row has nothing to join
    EXPECT_EQ(dialog->StringGrid1->RowCount(), 2);
}

TEST_F(DivisionDialog, InsertSplitsAtTheNextSectionOnceOnly)
{
    sections({0, 1.5, 2, 5, 9});
    ranges({{0, 5, 4}, {5, 9, 2}});
    show();
    dialog->StringGrid1->SetCurrentCell(2, 0);
    // The first section after 0 is at 1.5, so the range is cut there. The new first part gets
    // count 1 and the remainder keeps 4.
    dialog->Insert1Click();
    EXPECT_EQ(rows(), QStringList({"0Km 1.5Km 1", "1.5Km 5Km 4", "5Km 9Km 2"}));
    EXPECT_EQ(dialog->StaticText1->text(), "3");
    // The selected row now runs from 0 to 1.5 with no section in between, so there is nowhere left
    // to cut.
    dialog->Insert1Click();
    EXPECT_EQ(rows(), QStringList({"0Km 1.5Km 1", "1.5Km 5Km 4", "5Km 9Km 2"}));
}

TEST_F(DivisionDialog, BlockChoicesFollowTheFewestFlags)
{
    sections({0, 1, 2}, 5);
    // Six blocks are more than five flags can bound. Showing the dialog cuts the stored number
    // down to 4.
    info().SetBlockNum(6);
    info().Block = {1, 2, 3, 4, 5, 6};
    show();
    EXPECT_EQ(dialog->StaticText2->text(), "4");
    ASSERT_EQ(dialog->ComboBox2->count(), 2);
    EXPECT_EQ(dialog->ComboBox2->itemText(0), "1");
    EXPECT_EQ(dialog->ComboBox2->itemText(1), "4");
    EXPECT_EQ(info().BlockNum(), 4);
    EXPECT_EQ(dialog->ComboBox2->currentText(), "4");
    // Block n lies between flags n and n + 1, so the second row names flags 2 and 3. With a single
    // block the label runs from the first flag to the last.
    EXPECT_EQ(dialog->StringGrid2->Cells(0, 1), "Block: 2 - 3");
    EXPECT_EQ(dialog->StringGrid2->Cells(1, 3), "4");
    dialog->ComboBox2->setCurrentIndex(0);
    ASSERT_EQ(dialog->StringGrid2->RowCount(), 1);
    EXPECT_EQ(dialog->StringGrid2->Cells(0, 0), "Block: 1 - 5");
}

TEST_F(DivisionDialog, ZeroCountsBecomeOne)
{
    sections({0, 2, 5});
    ranges({{0, 2, 1}, {2, 5, 1}});
    info().Block = {3, 3};
    show();
    // The range grid corrects the entry at once, whereas the block grid below corrects it on
    // storing.
    dialog->StringGrid1->SetCells(2, 1, "0");
    EXPECT_EQ(dialog->StringGrid1->Cells(2, 1), "1");
    // The block grid shows the 0 and stores 1.
    dialog->StringGrid2->SetCells(1, 0, "0");
    EXPECT_EQ(dialog->StringGrid2->Cells(1, 0), "0");
    dialog->Button1Click();
    EXPECT_EQ(info().Block, std::vector<int32_t>({1, 3}));
}

// Lines of the split file, the counts the grid must then show, and the number of messages
// expected.
struct SplitFileCase {
    const char* name;
    QStringList lines;   // empty: no file
    std::vector<int> shown;
    int warnings;
};

class SplitFile : public DivisionDialog, public ::testing::WithParamInterface<SplitFileCase> {};

TEST_P(SplitFile, CountsComeFromTheFileWhereItHasThem)
{
    const SplitFileCase& c = GetParam();
    sections({0, 2, 5, 9});
    // The stored counts 7, 8 and 9 occur in none of the files, so the grid shows where a count
    // came from.
    ranges({{0, 2, 7}, {2, 5, 8}, {5, 9, 9}});
    // The file has to be there before the dialog is shown, as it is read at that moment.
    if (!c.lines.isEmpty())
        ASSERT_TRUE(writeTextLinesCrLf(data("Split.txt"), c.lines));
    show();
    std::vector<int> shown;
    for (int r = 0; r < 3; ++r)
        shown.push_back(dialog->StringGrid1->Cells(2, r).toInt());
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(int(messages->asked.size()), c.warnings);
}

// A short file replaces the first counts and leaves the others. One bad line rejects the file as a
// whole: with 3, x, 5 even the 3 is not used, and one message appears.
INSTANTIATE_TEST_SUITE_P(
    DivisionDialog, SplitFile,
    ::testing::Values(SplitFileCase{"none", {}, {7, 8, 9}, 0},
                      SplitFileCase{"oneLineIsIgnored", {"3"}, {7, 8, 9}, 0},
                      SplitFileCase{"oneLinePerRange", {"3", "4", "5"}, {3, 4, 5}, 0},
                      SplitFileCase{"fewerLinesKeepTheRest", {"3", "4"}, {3, 4, 9}, 0},
                      SplitFileCase{"malformedIsSetAside", {"3", "x", "5"}, {7, 8, 9}, 1},
                      SplitFileCase{"aZeroCountIsSetAside", {"3", "0", "5"}, {7, 8, 9}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DivisionDialog, ExecuteStoresTheRangesAndCancelNothing)
{
    sections({0, 2, 5, 9});
    ranges({{0, 2, 1}, {2, 9, 1}});
    info().Block = {3, 3, 3};
    show();
    dialog->StringGrid1->SetCells(2, 0, "4");
    // Written straight into the cell, because the list of ends offers section distances and 8.5 is
    // not among them.
    dialog->StringGrid1->SetCells(1, 1, "8.5Km");
    dialog->StringGrid2->SetCells(1, 1, "5");
    QDir().mkpath(VEKS_SCREENS_DIR);
    dialog->show();
    dialog->grab().save(QString(VEKS_SCREENS_DIR) + "/TfrmMakeSectionHor.png");
    dialog->Button1Click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(info().Split, std::vector<int32_t>({4, 1}));
    EXPECT_EQ(info().SplitP2, std::vector<double>({2, 8.5}));
    // 8.5 km is no section's distance.
    EXPECT_EQ(info().SplitID, std::vector<int32_t>({2, 0}));
    EXPECT_EQ(info().Block, std::vector<int32_t>({3, 5, 3}));
    // Storing also brings the file counts up to date and adds an undo entry tied to the project's
    // current snapshot.
    EXPECT_EQ(SplitFileCounts, std::vector<int>({4, 1}));
    ASSERT_FALSE(SplitUndoList.empty());
    EXPECT_EQ(SplitUndoList.back().Index, project->SnapshotIndex);
    EXPECT_EQ(SplitUndoList.back().Split, std::vector<int32_t>({4, 1}));
    EXPECT_TRUE(project->SurEdit->MeshGenerated);

    // Showing the dialog again reloads the stored 4, so the 9 exists only in the grid when the
    // dialog is cancelled.
    show();
    dialog->StringGrid1->SetCells(2, 0, "9");
    dialog->Button2Click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(info().Split, std::vector<int32_t>({4, 1}));
}

class CrossDivision : public PlanViewFixture {};

TEST_F(CrossDivision, ExecuteRegeneratesWithTheBlocksAndCancelChangesNoFile)
{
    ASSERT_TRUE(openSample());
    showPlan();
    TfrmMakeSectionVer dialog;
    dialog.Project = project.get();
    dialog.Plan = &host->controller();
    int returns = 0;
    dialog.OnCloseReturn = [&](QObject*) { ++returns; };
    // Read before the dialog is shown, so that a change made by showing it would be noticed as
    // well.
    const QByteArray before = [&] {
        QByteArray b;
        readBytes(work("calcdata.txt"), b);
        return b;
    }();
    dialog.show();
    // Showing the dialog switches the plan to section selection.
    EXPECT_EQ(host->controller().Mode, 1);
    dialog.StringGrid1->SetCells(1, 0, "0");
    EXPECT_EQ(dialog.StringGrid1->Cells(1, 0), "1");
    dialog.Button2Click();
    // The return callback runs on cancelling as well as on storing, which is why the count is 2 at
    // the end.
    EXPECT_EQ(returns, 1);
    QByteArray after;
    readBytes(work("calcdata.txt"), after);
    EXPECT_EQ(after, before);

    // Three flags on every section: two blocks at most.
    for (int k = 0; k < project->MeshData->Count(); ++k)
        for (TRMeshDataPoint& point : project->MeshData->GetItem(k)->Points)
            if (point.Flag == 4)
                point.Flag = 0;
    // The smallest flag count is adjusted by hand to fit the edited points, because the dialog
    // offers its block choices from it.
    project->MeshData->MinFlagCount = 3;
    dialog.show();
    ASSERT_EQ(dialog.ComboBox1->itemText(1), "2");
    dialog.ComboBox1->setCurrentIndex(1);
    ASSERT_EQ(dialog.StringGrid1->RowCount(), 2);
    dialog.StringGrid1->SetCells(1, 0, "3");
    dialog.StringGrid1->SetCells(1, 1, "3");
    dialog.grab().save(QString(VEKS_SCREENS_DIR) + "/TfrmMakeSectionVer.png");
    dialog.Button1Click();
    // Two blocks of three divisions share the node on their common flag: 3 + 3 + 1 = 7 nodes
    // across.
    EXPECT_EQ(project->CalcData->NJ, 7);
    EXPECT_EQ(project->SurEdit->GenerateInfo->Block, std::vector<int32_t>({3, 3}));
    EXPECT_EQ(returns, 2);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
