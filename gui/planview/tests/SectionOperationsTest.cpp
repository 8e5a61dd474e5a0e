/*
 * Drives the section operations of the plan view through real mouse clicks on the opened sample.
 * Mode 3 inserts a section at a clicked distance, mode 4 inserts one between two picks and mode 5
 * deletes the clicked one. Each test then compares the section count, the snapshots, the undo and
 * redo buttons and the files of the working folder with their state before. Messages go to the
 * scripted service, so a test can queue an answer and read what was asked.
 */
#include "PlanViewFixture.h"

#include "ImageSurface.h"
#include "LangText.h"
#include "Rprj.h"
#include "TMeshGenerateInfo.h"
#include "TRCalcData.h"
#include "TRDataUndoItem.h"
#include "TRMeshData.h"
#include "TRSurEdit.h"
#include "TextFile.h"
#include "TfrmDrawMesh_GDI.h"
#include "TfrmSectionEdit.h"

#include <QToolButton>

namespace {

class SectionOperations : public PlanViewFixture {
protected:
    // The sample must be open before the host is shown on it, and the controller exists only once
    // there is a host.
    void SetUp() override
    {
        PlanViewFixture::SetUp();
        ASSERT_TRUE(openSample());
        showPlan();
        controller().RedrawAll();
    }
    TfrmSectionEdit& controller() { return host->controller(); }
    // A pixel halfway between the rows of surveyed sections s and s + 1.
    QPoint betweenSections(int s)
    {
        // Grid rows may run against the section order, but the middle is the same either way: rows
        // 20 and 25 give row 22. Column 7 only has to lie on the grid.
        const int a = project->GridRowOfSection(s), b = project->GridRowOfSection(s + 1);
        return nodePixel((a + b) / 2, 7);
    }
    QByteArray bytes(const QString& path)
    {
        QByteArray b;
        readBytes(path, b);
        return b;
    }
};

TEST_F(SectionOperations, InsertAtADistanceAddsASectionAndASnapshot)
{
    controller().SetMode(3);
    const int sections = project->MeshData->Count(), snapshots = project->SnapshotCount;
    clickImage1(betweenSections(4));
    EXPECT_EQ(project->MeshData->Count(), sections + 1);
    EXPECT_EQ(project->SnapshotCount, snapshots + 1);
    EXPECT_EQ(project->DataUndo->Kind(), 1);
    // The click fell between sections 4 and 5, so the new section takes index 5.
    EXPECT_EQ(project->DataUndo->ItemIndex(), 5);
    // The working file holds one section per grid row, so it must have been written again for the
    // new grid.
    EXPECT_EQ(CountSectionHeaders(work("Surface.csv")), project->CalcData->NI);
    // ToolButton87 steps back and ToolButton88 forward. A new operation can be undone but leaves
    // nothing to redo.
    EXPECT_TRUE(host->ToolButton87->isEnabled());
    EXPECT_FALSE(host->ToolButton88->isEnabled());
    // A completed operation leaves its own mode for 23, whereas a refused one stays in it so the
    // user can click again.
    EXPECT_EQ(controller().Mode, 23);
    EXPECT_TRUE(host->ToolButton196->isChecked());
    EXPECT_FALSE(host->Image1->isHidden() || host->Image2->isHidden() || host->Image3->isHidden());
    EXPECT_TRUE(messages->asked.empty());
}

TEST_F(SectionOperations, RefusedInsertAtADistanceRegeneratesButTakesNoSnapshot)
{
    controller().SetMode(3);
    const int snapshots = project->SnapshotCount;
    // A fifth of an interval past a section: too close to it for a section of its own.
    const int a = project->GridRowOfSection(4), b = project->GridRowOfSection(5);
    // An interval has five rows, so the neighbouring row is a fifth of it. The sign follows the
    // direction in which rows run along the sections.
    clickImage1(nodePixel(a + (b > a ? 1 : -1), 7));
    EXPECT_EQ(project->MeshData->Count(), 10);
    EXPECT_EQ(project->SnapshotCount, snapshots);
    EXPECT_EQ(project->DataUndo->Kind(), 0);
    EXPECT_FALSE(host->ToolButton87->isEnabled());
    EXPECT_EQ(CountSectionHeaders(work("Surface.csv")), project->CalcData->NI);
    EXPECT_EQ(controller().Mode, 3);
    EXPECT_FALSE(host->Image2->isHidden());
}

TEST_F(SectionOperations, InsertOutsideTheReachAsksAndChangesNothing)
{
    controller().SetMode(3);
    // The contents are kept because a file written again would still have the same number of
    // sections.
    const QByteArray surface = bytes(work("Surface.csv")), grid = bytes(work("calcdata.txt"));
    // The corner of the image lies away from the grid, so no distance belongs to this pixel.
    clickImage1(QPoint(3, 3));
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_EQ(messages->asked[0].text, GetLangText("SectionEdit", "str3"));
    EXPECT_FALSE(messages->asked[0].text.isEmpty());
    EXPECT_EQ(project->MeshData->Count(), 10);
    EXPECT_EQ(bytes(work("Surface.csv")), surface);
    EXPECT_EQ(bytes(work("calcdata.txt")), grid);
    EXPECT_FALSE(host->Image2->isHidden());
}

TEST_F(SectionOperations, InsertBetweenPicksAcrossASectionIsRefused)
{
    controller().SetMode(4);
    clickImage1(betweenSections(3));
    EXPECT_EQ(controller().MarkerCount, 1);
    // Sections 4 and 5 lie between the two picks, and both picks must be in one interval. The
    // first marker stays, so only the second pick has to be repeated.
    clickImage1(betweenSections(5));
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_EQ(messages->asked[0].text, GetLangText("SectionEdit", "str5"));
    EXPECT_EQ(controller().MarkerCount, 1);
    EXPECT_EQ(project->MeshData->Count(), 10);
}

TEST_F(SectionOperations, RefusedInsertBetweenTakesNoSnapshot)
{
    controller().SetMode(4);
    const int snapshots = project->SnapshotCount;
    clickImage1(betweenSections(4));
    // A block of no steps: the trial generation fails.
    project->SurEdit->GenerateInfo->Block = {3, 0, 3};
    // Two pixels lower is still the same interval, so the picks are accepted and the failure comes
    // from the generation alone.
    clickImage1(betweenSections(4) + QPoint(0, 2));
    EXPECT_EQ(project->MeshData->Count(), 10);
    EXPECT_EQ(project->SnapshotCount, snapshots);
    ASSERT_FALSE(messages->asked.empty());
    EXPECT_EQ(messages->asked.back().text, RprjText("str22"));
    EXPECT_EQ(messages->asked.back().caption, GenerateErrorCaption());
    EXPECT_FALSE(messages->asked.back().caption.isEmpty());
    EXPECT_FALSE(host->ToolButton87->isEnabled());
    EXPECT_EQ(project->PlanRedoSteps, 0);
}

TEST_F(SectionOperations, DeleteMarksTheSectionsAndUndoRedoStepThroughTheSnapshots)
{
    controller().SetMode(5);
    const QByteArray before = bytes(work("Surface.csv"));
    // The question comes up during the click itself, so the answer has to be queued before it.
    messages->answer(MsgResult::Yes);
    clickImage1(nodePixel(project->GridRowOfSection(4), 7));
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_EQ(messages->asked[0].text, GetLangText("SectionEdit", "str6"));
    EXPECT_EQ(project->MeshData->Count(), 9);
    EXPECT_TRUE(project->MeshData->Modified);
    EXPECT_TRUE(project->IsModified());
    // The split range ends at the last section and has to shrink with the list, from 10 to 9.
    EXPECT_EQ(project->SurEdit->GenerateInfo->SplitID.back(), 9);
    EXPECT_EQ(controller().Mode, 23);
    ASSERT_TRUE(host->ToolButton87->isEnabled());

    const QByteArray after = bytes(work("Surface.csv"));
    EXPECT_NE(after, before);
    host->ToolButton87->click();
    // Undo brings back the earlier file byte for byte and counts one step that can be redone; redo
    // uses that step up again.
    EXPECT_EQ(bytes(work("Surface.csv")), before);
    EXPECT_FALSE(host->ToolButton87->isEnabled());
    EXPECT_TRUE(host->ToolButton88->isEnabled());
    EXPECT_EQ(project->PlanRedoSteps, 1);

    host->ToolButton88->click();
    EXPECT_EQ(bytes(work("Surface.csv")), after);
    EXPECT_FALSE(host->ToolButton88->isEnabled());
    EXPECT_EQ(project->PlanRedoSteps, 0);
}

TEST_F(SectionOperations, DeleteWithTwoSectionsAsksNothing)
{
    TRMeshData& sections = *project->MeshData;
    // Deleting index 1 each time keeps the first and the last section.
    while (sections.Count() > 2)
        sections.Delete(1);
    // The range must name the new last section before the grid is generated again.
    project->SurEdit->GenerateInfo->SplitID = {2};
    ASSERT_TRUE(project->RegenerateGrid(0));
    controller().RedrawAll();
    controller().SetMode(5);
    // Section 1 is now the last one. With only two left, the click is ignored before any question
    // is asked.
    clickImage1(nodePixel(project->GridRowOfSection(1), 7));
    EXPECT_TRUE(messages->asked.empty());
    EXPECT_EQ(sections.Count(), 2);
}

TEST_F(SectionOperations, DeleteWithNoCurrentSectionIgnoresARowOfNoSection)
{
    // With no current section to fall back on, a row between two sections selects nothing to
    // delete.
    project->SurEdit->CurSection = 0;
    controller().SetMode(5);
    clickImage1(betweenSections(4));
    EXPECT_TRUE(messages->asked.empty());
    EXPECT_EQ(project->MeshData->Count(), 10);
}

} // namespace
