#include "GridTestProject.h"

#include "SplitUndoLists.h"
#include "TMeshGenerateInfo.h"
#include "TRCalcData.h"
#include "TRMeshData.h"

class ProjectSectionsTest : public GridProjectTest {
protected:
    void SetUp() override
    {
        GridProjectTest::SetUp();
        ASSERT_TRUE(project->RegenerateGrid(0));
        project->SnapshotIndex = 1;
        SplitIDUndoList.clear();
        PushSplitIDUndo(project->SurEdit->GenerateInfo->SplitID, 2);
    }
};

TEST_F(ProjectSectionsTest, RowsAndSectionsFindEachOther)
{
    // The grid runs from the last section (row 0) to the first (row 2).
    EXPECT_EQ(project->GridRowOfSection(0), 2);
    EXPECT_EQ(project->GridRowOfSection(2), 0);
    EXPECT_EQ(project->SectionOfGridRow(1), 1);
    EXPECT_EQ(project->GridRowOfSection(-1), 0);
    project->SurEdit->CurSection = 2;
    EXPECT_EQ(project->SectionOfGridRow(-1), 1);
    // A section away from every row.
    project->MeshData->GetItem(1)->X1 += 5;
    project->MeshData->GetItem(1)->X2 += 5;
    EXPECT_EQ(project->GridRowOfSection(1), 0);
    EXPECT_EQ(project->SectionOfGridRow(1), 1);
}

TEST_F(ProjectSectionsTest, SectionsSharingAnEndKeepTheirOwnRows)
{
    // The first two sections start from one point: each coincides with the other's row at
    // that end, but only its own row matches both ends.
    TRMeshDataItem& second = *project->MeshData->GetItem(1);
    second.X1 = project->MeshData->GetItem(0)->X1;
    second.Y1 = project->MeshData->GetItem(0)->Y1;
    ASSERT_TRUE(project->RegenerateGrid(0));
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(project->GridRowOfSection(s), 2 - s) << s;
        EXPECT_EQ(project->SectionOfGridRow(2 - s), s) << s;
    }
    // A section with one end moved still finds its row by the other end.
    project->MeshData->GetItem(2)->X2 += 5;
    EXPECT_EQ(project->GridRowOfSection(2), 0);
}

TEST_F(ProjectSectionsTest, PixelsAndNodes)
{
    // Node 0 is the last section's end 2 at (40, 200).
    EXPECT_EQ(project->NodeToImagePoint(0), QPoint(90, 100));
    EXPECT_EQ(project->NodeToImagePoint(-1), QPoint(0, 0));
    EXPECT_EQ(project->NodeToImagePoint(15), QPoint(0, 0));
    EXPECT_EQ(project->NearestNode(90, 100), 0);
    EXPECT_EQ(project->NearestNode(31, 299), 3 + 5 * 1);  // near (10.5, 100.5)
}

struct DistanceCase {
    const char* name;
    double x, y;  // plan point
    double expected;
};

class DistanceAtPoint : public ProjectSectionsTest,
                        public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(DistanceAtPoint, GivesTheHundredthOfTheStretch)
{
    const DistanceCase& c = GetParam();
    const QPoint pixel = plan.CsvPtToImgPt(c.x, c.y);
    EXPECT_NEAR(project->DistanceAtPoint(pixel.x(), pixel.y()), c.expected, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DistanceAtPoint,
    ::testing::Values(DistanceCase{"InsideFirstStretch", 20, 55, 0.055},
                      DistanceCase{"InsideSecondStretch", 10, 130, 0.130},
                      DistanceCase{"OnAnInnerSection", 20, 100, 0.1},
                      DistanceCase{"OnTheFirstSection", 20, 0, 0.001},
                      DistanceCase{"BeyondTheEnds", 60, 150, -1.0},
                      DistanceCase{"AfterTheLastSection", 20, 250, -1.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectSectionsTest, InsertAtDistanceTakesTheTrialRowAndRaisesSplitIDs)
{
    // Three rows a grid: b = 2 rows per stretch, raised to 6. 30 % into the stretch is
    // within its first two trial rows; 60 % is trial row 3 of the first stretch.
    EXPECT_EQ(project->InsertSectionAt(0.03), nullptr);
    EXPECT_EQ(project->MeshData->Count(), 3);
    TRMeshDataItem* added = project->InsertSectionAt(0.06);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(project->MeshData->Count(), 4);
    EXPECT_EQ(project->MeshData->GetItem(1), added);
    EXPECT_NEAR(added->Distance, 0.05, 1e-9);
    // The trial refinement puts the row ends on spline samples 0.005 apart.
    EXPECT_NEAR(double(added->Y1), 50.0, 0.005);
    EXPECT_NEAR(double(added->X2), 40.0, 1e-9);
    ASSERT_EQ(added->PointCount(), 5);
    EXPECT_EQ(added->Points[4].Flag, 3);
    EXPECT_NEAR(added->Points[1].Elevation, 4.05, 1e-9);
    EXPECT_EQ(project->SurEdit->GenerateInfo->SplitID, std::vector<int32_t>{4});
    EXPECT_TRUE(project->SurEdit->Modified);
    EXPECT_TRUE(project->MeshData->Modified);
    EXPECT_EQ(project->SnapshotIndex, 2);
    ASSERT_EQ(SplitIDUndoList.size(), 2u);
    EXPECT_EQ(SplitIDUndoList[1].SplitID, std::vector<int32_t>{4});
}

TEST_F(ProjectSectionsTest, InsertOutsideTheSectionsDoesNothing)
{
    EXPECT_EQ(project->InsertSectionAt(0.3), nullptr);
    EXPECT_EQ(project->InsertSectionAt(-0.1), nullptr);
    EXPECT_EQ(project->InsertSectionBetween(0.25, 0.1), nullptr);
    EXPECT_EQ(project->InsertSectionBetween(0.1, 0.15), nullptr);
    EXPECT_EQ(project->MeshData->Count(), 3);
    EXPECT_EQ(project->SurEdit->GenerateInfo->SplitID, std::vector<int32_t>{3});
}

TEST_F(ProjectSectionsTest, InsertBetweenPutsEachEndAtItsDistance)
{
    TRMeshDataItem* added = project->InsertSectionBetween(0.125, 0.175);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(project->MeshData->GetItem(2), added);
    EXPECT_DOUBLE_EQ(added->Distance, 0.125);
    EXPECT_NEAR(double(added->Y1), 125.0, 1e-9);
    EXPECT_NEAR(double(added->Y2), 175.0, 1e-9);
    EXPECT_NEAR(added->Points[0].Elevation, 5.125, 1e-9);
    EXPECT_EQ(project->SurEdit->GenerateInfo->SplitID, std::vector<int32_t>{4});
    EXPECT_EQ(project->SnapshotIndex, 2);
    // The caller regenerates with the real settings: four sections, four rows.
    ASSERT_TRUE(project->RegenerateGrid(0));
    EXPECT_EQ(project->CalcData->NI, 4);
    EXPECT_EQ(project->GridRowOfSection(2), 1);
}
