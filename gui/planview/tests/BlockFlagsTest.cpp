/*
 * Exercises flag editing in the plan view, from the mouse or the release handler through to the
 * stored point flags and Surface.csv. SetUp gives the sample a known grid and known flags, zooms
 * in and enters flag mode, and the tests then read pixel positions from the renderer and compare
 * them with the points of the current section. Flag mode is static state of the drawing form, so
 * it outlives a test and TearDown has to clear it.
 */
#include "PlanViewFixture.h"

#include "ImageSurface.h"
#include "TMeshGenerateInfo.h"
#include "TRCalcData.h"
#include "TRMeshData.h"
#include "TRSurEdit.h"
#include "TextFile.h"
#include "TfrmDrawMesh_GDI.h"
#include "TfrmSectionEdit.h"

#include <QTest>
#include <QToolButton>

namespace {

// The sample undivided along the river (one grid row per section, as in the flag step), with
// flags 1, 2 and 3 on points 0, 7 and 12 of every section, in the flag view close in.
class BlockFlags : public PlanViewFixture {
protected:
    void SetUp() override
    {
        PlanViewFixture::SetUp();
        ASSERT_TRUE(openSample());
        // One division per range puts a grid row on each section, so the assertion on NI below
        // holds and a row can be matched to a section.
        project->SurEdit->GenerateInfo->Split = {1};
        for (int s = 0; s < project->MeshData->Count(); ++s) {
            auto& points = project->MeshData->GetItem(s)->Points;
            for (std::size_t p = 0; p < points.size(); ++p)
                points[p].Flag = p == 0 ? 1 : p == 7 ? 2 : p == 12 ? 3 : 0;
        }
        // The smallest flag count goes with the flags just written: three flags bound two blocks,
        // which the two entries of Block divide. It is set by hand because the points were changed
        // directly.
        project->MeshData->MinFlagCount = 3;
        project->SurEdit->GenerateInfo->Block = {4, 4};
        ASSERT_TRUE(project->RegenerateGrid(0));
        ASSERT_EQ(project->CalcData->NI, project->MeshData->Count());
        showPlan();
        // CurSection counts from 1, so this is the section that GetItem(0) returns.
        project->SurEdit->CurSection = 1;
        // Section 0 is the last grid row.
        const QPoint centre =
            project->NodeToImagePoint(6 + (project->CalcData->NI - 1) * project->CalcData->NJ);
        // The centre and the step are taken up by the next RedrawAll, so both are set before it.
        // Flag mode is entered after that.
        plan().Renderer->ZoomCentre = TExtPoint{qreal(centre.x()), qreal(centre.y())};
        TfrmDrawMesh_GDI::StepZoom() = 6;
        plan().RedrawAll();
        plan().ToolButton123Click();
        ASSERT_TRUE(TfrmDrawMesh_GDI::FlagMode());
        ASSERT_EQ(plan().Mode, 25);
    }
    void TearDown() override
    {
        TfrmDrawMesh_GDI::FlagMode() = false;
        PlanViewFixture::TearDown();
    }
    TfrmSectionEdit& plan() { return host->controller(); }
    // The entries run against the point order: entry 0 is flag 3 on point 12 and entry 1 is flag 2
    // on point 7.
    const std::vector<TExtPoint>& flags() { return plan().Renderer->FlagPixels[0]; }
    QPoint at(const TExtPoint& p) { return QPoint(int(p.X), int(p.Y)); }
    std::vector<int> flagsOfSection(int s)
    {
        std::vector<int> out;
        for (const TRMeshDataPoint& p : project->MeshData->GetItem(s)->Points)
            out.push_back(p.Flag);
        return out;
    }
    QString flagRow()
    {
        QStringList lines;
        readTextLines(work("Surface.csv"), lines);
        return lines.size() > 4 ? lines[4] : QString();
    }
};

TEST_F(BlockFlags, TheFlagsOfTheCurrentSectionShowAsPictures)
{
    ASSERT_EQ(flags().size(), 3u);
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(host->ImageFlag[std::size_t(n)]->isVisible()) << n;
    EXPECT_FALSE(host->ImageFlag[4]->isVisible());
    EXPECT_FALSE(host->ImageFlag[0]->isVisible());
    // The picture is centred on its flag, so its corner lies 7 pixels left of and above it.
    // Subtracting the position of Image1 turns host coordinates into image coordinates.
    const QPoint corner = host->ImageFlag[2]->pos() - host->Image1->pos();
    EXPECT_EQ(corner + QPoint(7, 7), at(flags()[1]));
    grab("planview-flag-markers.png");
    plan().ToolButton123Click();
    EXPECT_FALSE(TfrmDrawMesh_GDI::FlagMode());
    EXPECT_FALSE(host->ImageFlag[1]->isVisible());
    EXPECT_EQ(plan().Mode, 0);
}

TEST_F(BlockFlags, TheMiddleFlagDroppedOnItsUpperNeighbourGoesToThePointBelow)
{
    const QString rowBefore = flagRow();
    const QPoint middle = at(flags()[1]), upper = at(flags()[0]);
    // Pick the flag, come back over it, then drag it.
    QTest::mouseMove(host->Image1, middle + QPoint(1, 0));
    // The first click only picks the flag and shows picture 0 as the one to drag. Dragging begins
    // with the second press.
    QTest::mouseClick(host->Image1, Qt::LeftButton, Qt::NoModifier, middle);
    ASSERT_TRUE(host->ImageFlag[0]->isVisible());
    EXPECT_EQ(plan().Renderer->FlagColumn, 1);
    QTest::mouseMove(host->Image1, middle + QPoint(0, 1));
    QTest::mousePress(host->Image1, Qt::LeftButton, Qt::NoModifier, middle + QPoint(0, 1));
    ASSERT_TRUE(plan().Renderer->FlagDragging);
    QTest::mouseMove(host->Image1, (middle + upper) / 2);
    QTest::mouseMove(host->Image1, upper);
    QTest::mouseRelease(host->Image1, Qt::LeftButton, Qt::NoModifier, upper);
    EXPECT_FALSE(plan().Renderer->FlagDragging);
    // Point 12 already holds flag 3, so flag 2 lands on the free point before it, 11, and point 7
    // is emptied.
    std::vector<int> expected(14, 0);
    expected[0] = 1;
    expected[11] = 2;
    expected[12] = 3;
    EXPECT_EQ(flagsOfSection(0), expected);
    // The same flag of the next section stays put, as a drop edits the current section alone.
    EXPECT_EQ(flagsOfSection(1)[7], 2);
    EXPECT_NE(flagRow(), rowBefore);
    EXPECT_FALSE(host->ImageFlag[0]->isVisible());
    EXPECT_TRUE(messages->asked.empty());
}

TEST_F(BlockFlags, ADropPastTheLastPointGoesToTheLastPoint)
{
    const TExtPoint a = flags()[1], b = flags()[0];
    // Three flag distances past flag 3, on the side away from flag 2, which is well beyond point
    // 13.
    const TExtPoint beyond{b.X + (b.X - a.X) * 3, b.Y + (b.Y - a.Y) * 3};
    host->ImageFlag[0]->move(at(beyond) - QPoint(7, 7) + host->Image1->pos());
    host->ImageFlag[0]->show();
    // The drag state is set directly and the release handler takes no position, so the drop point
    // comes from where picture 0 was moved.
    plan().Renderer->FlagColumn = 0;
    plan().Renderer->FlagDragging = true;
    plan().FlagMouseUp();
    const std::vector<int> section = flagsOfSection(0);
    EXPECT_EQ(section[13], 3);
    EXPECT_EQ(section[12], 0);
}

} // namespace
