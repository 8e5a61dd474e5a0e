/*
 * Drives the cross-section editor through its table, mouse tools, flag markers and undo buttons. A
 * test loads sections, opens the editor on a section number counted from 1 and then reads the
 * result in the project, the working file, the widgets and the recorded calls to the plan. An
 * accepted edit must reach project and file with equal values, while a refused one touches
 * neither. Table columns are one higher than point indexes, since column 0 holds the headers; rows
 * 1 to 3 are lateral, elevation and flag. The fixture is shared under several names, which groups
 * the tests by subject.
 */
#include "EditorFixture.h"

#include "DrawMeshFields.h"
#include "ImageSurface.h"
#include "LangText.h"
#include "StringGrid.h"
#include "TRMeshData.h"
#include "TfrmPointEdit.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The working file's sections as the generator wrote them.
std::unique_ptr<TRMeshData> ReadWorkingFile(const QString& path)
{
    auto sections = std::make_unique<TRMeshData>();
    sections->NoErrorLog = true;
    sections->LoadFromCsv(path);
    return sections;
}

// Lists the flags in point order, so one comparison shows both that a flag moved and that none was
// lost or doubled.
std::vector<int> FlagsOf(const TRMeshDataItem& section)
{
    std::vector<int> flags;
    for (const TRMeshDataPoint& p : section.Points)
        flags.push_back(p.Flag);
    return flags;
}

QString Lang(const char* key)
{
    return GetLangText("YokodanEdit", key);
}

using YokodanEditShow = EditorTest;

TEST_F(YokodanEditShow, ShowsTheCurrentSectionWithItsNeighboursAndLocksTheMainWindow)
{
    LoadFourSections();
    OpenEditor(2);
    EXPECT_EQ(editor->ComboBox1->count(), 4);
    EXPECT_EQ(editor->ComboBox1->currentIndex(), 1);
    EXPECT_EQ(editor->ComboBox2->itemText(0), Lang("str1"));
    // The first entry of the reference boxes stands for no section, so section k is entry k + 1.
    // Section 1 is current; its neighbours 0 and 2 are therefore entries 1 and 3.
    EXPECT_EQ(editor->ComboBox2->currentIndex(), 1);
    EXPECT_EQ(editor->ComboBox3->currentIndex(), 3);
    const StringGrid* grid = editor->StringGrid1;
    // Six points and the header column make seven.
    EXPECT_EQ(grid->ColCount(), 7);
    EXPECT_EQ(grid->Cells(0, 0), editor->ComboBox1->currentText() + " km");
    EXPECT_EQ(grid->Cells(1, 1), "0.0000");
    EXPECT_EQ(grid->Cells(6, 1), "50.0000");
    EXPECT_EQ(grid->Cells(3, 2), "4.0000");
    EXPECT_EQ(grid->Cells(1, 3), "1");
    EXPECT_EQ(editor->Image1->image().pixelColor(PointPixel(0)), QColor(Qt::red));
    EXPECT_FALSE(unitBox.isEnabled());
    EXPECT_TRUE(DrawMeshFields().SectionWindowOpen);
    EXPECT_TRUE(lockTimer.isActive());
    EXPECT_FALSE(editor->ToolButton13->isEnabled());
    EXPECT_FALSE(editor->ToolButton15->isEnabled());
    EXPECT_TRUE(messages->asked.empty());
    Grab("TfrmYokodanEdit.png");
}

// Numbers run from 1 to 4 here, so 0 and 9 lie on either side. The first section has no neighbour
// before it, which is stored as -1.
TEST_F(YokodanEditShow, ASectionNumberOutsideTheSectionsShowsTheFirst)
{
    LoadFourSections();
    for (int n : {0, 9}) {
        OpenEditor(n);
        EXPECT_EQ(editor->Chart.CurIndex, 0) << n;
        EXPECT_EQ(editor->ComboBox1->currentIndex(), 0) << n;
        EXPECT_EQ(editor->Chart.RefIndex1, -1) << n;
        EXPECT_EQ(editor->Chart.RefIndex2, 1) << n;
    }
}

TEST_F(YokodanEditShow, MetreUnitLabelsDistancesInMetres)
{
    LoadFourSections();
    project->DistanceUnit = 1;
    OpenEditor(2);
    // The second section is at 0.1 km, shown as 100 in metres.
    EXPECT_EQ(editor->ComboBox1->itemText(1), "100");
    EXPECT_EQ(editor->Label4->text(), "m");
    EXPECT_EQ(editor->StringGrid1->Cells(0, 0), "100 m");
}

TEST_F(YokodanEditShow, OneSectionHasNoReferences)
{
    LoadSections({6});
    OpenEditor(1);
    EXPECT_EQ(editor->Chart.RefIndex1, -1);
    EXPECT_EQ(editor->Chart.RefIndex2, -1);
    // Entry 0 is the one for no reference.
    EXPECT_EQ(editor->ComboBox3->currentIndex(), 0);
}

TEST_F(YokodanEditShow, CloseUnlocksRegeneratesOnceAndTheNextShowReadsTheFileAgain)
{
    LoadFourSections();
    OpenEditor(2);
    // The timer is stopped by hand so that finding it active later proves that closing started it.
    lockTimer.stop();
    editor->close();
    EXPECT_FALSE(DrawMeshFields().SectionWindowOpen);
    EXPECT_TRUE(unitBox.isEnabled());
    EXPECT_TRUE(lockTimer.isActive());
    EXPECT_EQ(plan.redrawAll, 1);

    // The working file changes behind the closed window; showing it again reads it.
    TRMeshData file;
    file.NoErrorLog = true;
    ASSERT_TRUE(file.LoadFromCsv(Work("Surface.csv")));
    // Section 1, point 2 is the value in column 3, row 2 of the table. It is changed in the file
    // alone, so reading 3.5000 there means that the file was loaded again.
    file.GetItem(1)->Points[2].Elevation = 3.5;
    ASSERT_TRUE(file.SaveToCsv(Work("Surface.csv"), 1));
    editor->show();
    EXPECT_EQ(editor->StringGrid1->Cells(3, 2), "3.5000");
}

using YokodanEditGrid = EditorTest;

TEST_F(YokodanEditGrid, ALateralBetweenItsNeighboursGoesIntoProjectAndWorkingFile)
{
    LoadFourSections();
    OpenEditor(2);
    // Six digits are typed on purpose. The value is rounded to four decimals, 25.1235, before it
    // is stored, so project and file hold the same number.
    TypeIntoCell(3, 1, "25.12346");
    EXPECT_EQ(ProjectPoint(1, 2).Lateral, 25.1235);
    EXPECT_EQ(ReadWorkingFile(Work("Surface.csv"))->GetItem(1)->Points[2].Lateral, 25.1235);
    EXPECT_EQ(plan.redrawAll, 1);
    EXPECT_EQ(plan.clearMesh, 1);
    EXPECT_TRUE(editor->ToolButton13->isEnabled());
    // Typing into column 3 also selects point 2.
    EXPECT_EQ(editor->Selection, std::vector<int>{2});
}

TEST_F(YokodanEditGrid, ALateralPastANeighbourRevertsAndWritesNothing)
{
    LoadFourSections();
    OpenEditor(2);
    const QByteArray surface = ReadAll(Work("Surface.csv"));
    const QByteArray grid = ReadAll(Work("calcdata.txt"));
    // The neighbours of point 2 are at 10 and 30. A value of 30.0001 is past the right one, so the
    // old text returns; the limit itself is allowed, as the last step shows.
    TypeIntoCell(3, 1, "30.0001");
    EXPECT_EQ(editor->StringGrid1->Cells(3, 1), "20.0000");
    EXPECT_EQ(editor->StringGrid1->Cells(3, 2), "4.0000");
    EXPECT_EQ(ProjectPoint(1, 2).Lateral, 20.0);
    EXPECT_EQ(ReadAll(Work("Surface.csv")), surface);
    EXPECT_EQ(ReadAll(Work("calcdata.txt")), grid);
    EXPECT_EQ(plan.calls(), 0);
    // A neighbour's own lateral is still inside.
    TypeIntoCell(3, 1, "30");
    EXPECT_EQ(ProjectPoint(1, 2).Lateral, 30.0);
}

TEST_F(YokodanEditGrid, ATypedPointMarksTheSectionsModifiedARevertedOneDoesNot)
{
    LoadFourSections();
    OpenEditor(2);
    // Cleared after the editor opens, so that only what the test does next can set it.
    project->MeshData->Modified = false;
    TypeIntoCell(3, 1, "30.0001");   // past the neighbour: reverted
    EXPECT_FALSE(project->MeshData->Modified);
    // Closing redraws the plan, but that alone must not count as a change to the sections.
    editor->close();
    EXPECT_FALSE(project->MeshData->Modified);
    editor->show();
    TypeIntoCell(3, 1, "25.5");
    EXPECT_TRUE(project->MeshData->Modified);
}

TEST_F(YokodanEditGrid, KeysOtherThanNumberKeysAreDroppedAndAMinusAloneIsReverted)
{
    LoadFourSections();
    OpenEditor(2);
    StringGrid* grid = editor->StringGrid1;
    ASSERT_TRUE(grid->SetCurrentCell(3, 1));
    // The cell is emptied first, so the minus would stand alone and is taken back. The editing box
    // stays open and accepts the next keys.
    grid->SetCells(3, 1, "");
    QTest::keyClick(grid, '-');
    EXPECT_EQ(grid->Cells(3, 1), "");
    QLineEdit* inplace = grid->InplaceEditor();
    ASSERT_NE(inplace, nullptr);
    EXPECT_EQ(inplace->text(), "");
    // The letter and the second point are dropped, which leaves 12.5.
    QTest::keyClicks(inplace, "a12..5");
    EXPECT_EQ(grid->Cells(3, 1), "12.5");
    // A minus put before the digits afterwards stays.
    inplace->setCursorPosition(0);
    QTest::keyClick(inplace, '-');
    EXPECT_EQ(grid->Cells(3, 1), "-12.5");
}

TEST_F(YokodanEditGrid, LeavingACellWithoutAChangeWritesNothing)
{
    LoadFourSections();
    OpenEditor(2);
    ASSERT_TRUE(editor->StringGrid1->SetCurrentCell(3, 1));
    // The text differs from the cell's 20.0000 but rounds to the same four decimals, so leaving
    // the cell is not an edit.
    editor->StringGrid1->SetCells(3, 1, "20.000001");
    ASSERT_TRUE(editor->StringGrid1->SetCurrentCell(4, 1));
    EXPECT_EQ(plan.calls(), 0);
    EXPECT_FALSE(editor->ToolButton13->isEnabled());
    ASSERT_TRUE(editor->StringGrid1->SetCurrentCell(4, 2));
    // The flag row and the header column cannot become current; flags are moved with the markers
    // instead.
    EXPECT_FALSE(editor->StringGrid1->SetCurrentCell(4, 3));
    EXPECT_FALSE(editor->StringGrid1->SetCurrentCell(0, 1));
}

using YokodanEditMouse = EditorTest;

TEST_F(YokodanEditMouse, ABandAroundTwoPointsSelectsThem)
{
    LoadFourSections();
    OpenEditor(2);
    editor->ToolButton1->click();
    // The band reaches five pixels beyond both points, so that they lie inside it and not on its
    // edge.
    const QPoint a = PointPixel(2) - QPoint(5, 5), b = PointPixel(3) + QPoint(5, 5);
    Press(editor->Image1, a);
    // The pointer moves in fifths of the way and ends on b at i = 5.
    for (int i = 1; i <= 5; ++i)
        Move(editor->Image1, a + (b - a) * i / 5);
    Release(editor->Image1, b);
    EXPECT_EQ(editor->Selection, (std::vector<int>{2, 3}));
    EXPECT_TRUE(editor->HasSelection);
    // The table goes to the last selected point: point 3 is column 4.
    EXPECT_EQ(editor->GridColumn, 4);
    EXPECT_TRUE(QRegularExpression("^X: -?\\d+\\.\\d{4}, Y: -?\\d+\\.\\d{4}$")
                    .match(editor->StatusPanelText(2))
                    .hasMatch())
        << editor->StatusPanelText(2).toStdString();
    // A flat band selects nothing and changes nothing.
    Press(editor->Image1, a);
    // A band only two pixels high leaves the earlier selection as it was.
    Release(editor->Image1, a + QPoint(100, 2));
    EXPECT_EQ(editor->Selection, (std::vector<int>{2, 3}));
}

class YokodanEditDrag : public EditorTest {
protected:
    // Selects points with a band from a to b, then drags the grabbed point by delta.
    void SelectAndDrag(QPoint a, QPoint b, int grabbed, QPoint delta)
    {
        // The order is that of a user: choose the tool, select, move onto a selected point, then
        // press and drag. When a and b are the same pixel, the band is a plain click that selects
        // one point.
        editor->ToolButton1->click();
        Press(editor->Image1, a);
        Release(editor->Image1, b);
        const QPoint g = PointPixel(grabbed);
        Move(editor->Image1, g);
        // The sizing cursor confirms that the next press will grab a point. If this fails, only
        // the helper ends, and the test runs on without a drag.
        ASSERT_EQ(editor->ImageCursor(), TSectionChartWindow::TChartCursor::SizeAll);
        Press(editor->Image1, g);
        Move(editor->Image1, g + delta);
        Release(editor->Image1, g + delta);
    }
};

// Point 2 starts at 20 and its left neighbour is at 10. A drag of 200 pixels would go beyond it,
// so the lateral is held at exactly the neighbour's value, and the edit still counts as a normal
// one.
TEST_F(YokodanEditDrag, ADragLeftPastTheNeighbourStopsOnItsLateral)
{
    LoadFourSections();
    OpenEditor(2);
    const QPoint p = PointPixel(2);
    SelectAndDrag(p, p, 2, QPoint(-200, 0));
    EXPECT_EQ(ProjectPoint(1, 2).Lateral, ProjectPoint(1, 1).Lateral);
    EXPECT_EQ(plan.redrawAll, 1);
    EXPECT_TRUE(editor->ToolButton13->isEnabled());
}

TEST_F(YokodanEditDrag, ADraggedPointMarksTheSectionsModified)
{
    LoadFourSections();
    OpenEditor(2);
    project->MeshData->Modified = false;
    const QPoint p = PointPixel(2);
    SelectAndDrag(p, p, 2, QPoint(0, -10));
    // Pixel Y grows downward, so ten pixels up raise the bed. The exact amount depends on the
    // scale, and a difference from 4 is enough here.
    EXPECT_NE(ProjectPoint(1, 2).Elevation, 4.0);
    EXPECT_TRUE(project->MeshData->Modified);
}

// The selected points move together and stop at 10, the highest elevation of the section. The
// lateral of 20 stays, since this drag is straight up.
TEST_F(YokodanEditDrag, AnInteriorRunDraggedUpStopsAtTheHighestPoint)
{
    LoadFourSections();
    OpenEditor(2);
    SelectAndDrag(PointPixel(2) - QPoint(5, 5), PointPixel(3) + QPoint(5, 5), 2,
                  QPoint(0, -300));
    EXPECT_EQ(ProjectPoint(1, 2).Elevation, 10.0);
    EXPECT_EQ(ProjectPoint(1, 3).Elevation, 10.0);
    EXPECT_EQ(ProjectPoint(1, 2).Lateral, 20.0);
}

TEST_F(YokodanEditDrag, ARunWithAGapStays)
{
    LoadFourSections();
    OpenEditor(2);
    // Points 1 and 4 lie higher than 2 and 3: a band along their height takes them alone.
    SelectAndDrag(PointPixel(1) - QPoint(5, 5), PointPixel(4) + QPoint(5, 5), 1,
                  QPoint(0, -20));
    // The selection itself is allowed to have a gap. Dragging it does nothing, because points 2
    // and 3 between the ends are not part of it, and the plan is not called.
    ASSERT_EQ(editor->Selection, (std::vector<int>{1, 4}));
    EXPECT_EQ(ProjectPoint(1, 1).Elevation, 6.0);
    EXPECT_EQ(ProjectPoint(1, 4).Elevation, 6.0);
    EXPECT_EQ(plan.calls(), 0);
}

using YokodanEditUndo = EditorTest;

// Column 4 is point 3. The comparisons are exact in project and file, so neither undo nor redo may
// lose digits on the way.
TEST_F(YokodanEditUndo, UndoAndRedoWriteTheTypedValuesBackExactly)
{
    LoadSample();
    OpenEditor(1);
    ASSERT_EQ(ProjectPoint(0, 3).Elevation, 20.2);
    TypeIntoCell(4, 2, "19.1234");
    ASSERT_EQ(ProjectPoint(0, 3).Elevation, 19.1234);
    editor->ToolButton13->click();
    EXPECT_EQ(ProjectPoint(0, 3).Elevation, 20.2);
    EXPECT_EQ(ReadWorkingFile(Work("Surface.csv"))->GetItem(0)->Points[3].Elevation, 20.2);
    EXPECT_FALSE(editor->ToolButton13->isEnabled());
    EXPECT_TRUE(editor->ToolButton15->isEnabled());
    editor->ToolButton15->click();
    EXPECT_EQ(ProjectPoint(0, 3).Elevation, 19.1234);
    EXPECT_EQ(ReadWorkingFile(Work("Surface.csv"))->GetItem(0)->Points[3].Elevation, 19.1234);
    EXPECT_FALSE(editor->ToolButton15->isEnabled());
    EXPECT_EQ(editor->StringGrid1->Cells(4, 2), "19.1234");
}

TEST_F(YokodanEditUndo, AnEditAfterAnUndoDropsTheRedoTail)
{
    LoadSample();
    OpenEditor(1);
    TypeIntoCell(5, 2, "20.1");
    TypeIntoCell(6, 2, "20.0");
    // This takes back the second edit alone: point 5 returns to 20.0426 while point 4 keeps 20.1.
    editor->ToolButton13->click();
    EXPECT_EQ(ProjectPoint(0, 5).Elevation, 20.0426);
    // The new edit on point 6 replaces the undone one. Two undos then lead back through point 6
    // and point 4, and the dropped value 20.0 of point 5 does not come back.
    TypeIntoCell(7, 2, "19.9");
    EXPECT_FALSE(editor->ToolButton15->isEnabled());
    editor->ToolButton13->click();
    EXPECT_EQ(ProjectPoint(0, 4).Elevation, 20.1);
    EXPECT_EQ(ProjectPoint(0, 5).Elevation, 20.0426);
    EXPECT_EQ(ProjectPoint(0, 6).Elevation, 20.0047);
    editor->ToolButton13->click();
    EXPECT_EQ(ProjectPoint(0, 4).Elevation, 20.1183);
    EXPECT_FALSE(editor->ToolButton13->isEnabled());
    // Back at the start, a new edit starts a new list.
    TypeIntoCell(5, 2, "20.3");
    EXPECT_FALSE(editor->ToolButton15->isEnabled());
    editor->ToolButton13->click();
    EXPECT_EQ(ProjectPoint(0, 4).Elevation, 20.1183);
}

class YokodanEditFlags : public EditorTest {
protected:
    // Drags flag `flag` (marker Image<flag+1>) from its point by the pixels to point `to`.
    void DragFlag(int flag, int from, int to)
    {
        // Markers are stored from 0 and flags count from 1.
        ImageSurface* marker = editor->FlagMarkers[std::size_t(flag) - 1];
        // Clicking the marker brings up Image11, which is the piece that is dragged. Pressing it
        // before the click would find it hidden.
        Press(marker, QPoint(8, 8));
        Release(marker, QPoint(8, 8));
        ASSERT_TRUE(editor->Image11->isVisible());
        // Only the horizontal distance counts. The drag starts at 8 inside the piece, so moving to
        // 8 + dx shifts it by dx.
        const int dx = PointPixel(to).x() - PointPixel(from).x();
        Press(editor->Image11, QPoint(8, 8));
        Move(editor->Image11, QPoint(8 + dx, 8));
        Release(editor->Image11, QPoint(8 + dx, 8));
    }
};

TEST_F(YokodanEditFlags, MarkersSitOnTheFlaggedPointsAndADragStopsBeforeTheNextFlag)
{
    LoadSample();
    OpenEditor(1);
    editor->ToolButton11->click();
    EXPECT_TRUE(editor->Chart.FlagMode);
    // The sample section carries flags 1 to 4 on these points, so the first four markers show and
    // the other five stay hidden.
    const int flagged[4] = {0, 3, 10, 13};
    for (int k = 1; k <= 9; ++k) {
        ImageSurface* marker = editor->FlagMarkers[std::size_t(k) - 1];
        EXPECT_EQ(marker->objectName(), QString("Image%1").arg(k + 1));
        EXPECT_EQ(marker->isVisible(), k <= 4) << k;
        if (k <= 4) {
            // A marker's corner stands seven pixels left of and above its point.
            EXPECT_EQ(marker->pos(), PointPixel(flagged[k - 1]) - QPoint(7, 7)) << k;
        }
    }
    // The target, point 11, lies beyond flag 3 on point 10. Flags keep their order along the
    // section, so flag 2 stops on point 9 and point 3 is left with 0.
    DragFlag(2, 3, 11);
    EXPECT_EQ(ProjectPoint(0, 9).Flag, 2);
    EXPECT_EQ(ProjectPoint(0, 3).Flag, 0);
    const auto file = ReadWorkingFile(Work("Surface.csv"));
    EXPECT_EQ(file->GetItem(0)->Points[9].Flag, 2);
    EXPECT_EQ(file->GetItem(0)->Points[3].Flag, 0);
    EXPECT_EQ(editor->StringGrid1->Cells(10, 3), "2");
    EXPECT_EQ(plan.redrawAll, 1);
}

TEST_F(YokodanEditFlags, AMovedFlagAndAnUndoneEditMarkTheSectionsModified)
{
    LoadSample();
    OpenEditor(1);
    project->MeshData->Modified = false;
    editor->ToolButton11->click();
    DragFlag(2, 3, 11);
    EXPECT_TRUE(project->MeshData->Modified);
    editor->ToolButton11->click();
    TypeIntoCell(6, 2, "19.5");
    // The earlier edits have set the mark already, so it is cleared here to show that the undo
    // sets it by itself.
    project->MeshData->Modified = false;
    editor->ToolButton13->click();
    EXPECT_EQ(ProjectPoint(0, 5).Elevation, 20.0426);
    EXPECT_TRUE(project->MeshData->Modified);
}

TEST_F(YokodanEditFlags, MarkersFollowAStepZoom)
{
    LoadSample();
    OpenEditor(1);
    editor->ToolButton11->click();
    editor->ToolButton19->click();
    EXPECT_TRUE(editor->Chart.FlagMode);
    // The marker of flag 3 belongs to point 10. Its expected place is computed after the zoom, so
    // a marker left at the old scale would fail.
    EXPECT_EQ(editor->FlagMarkers[2]->pos(), PointPixel(10) - QPoint(7, 7));
}

// The elevation edit was recorded while flag 2 was on point 3, and the flag moves to point 9
// afterwards. If undo brought back the old flags, the move would be lost. The elevation returns,
// the flag stays on 9, and it can still be dragged on to point 5.
TEST_F(YokodanEditFlags, UndoAfterAFlagDragKeepsEveryFlagOnce)
{
    LoadSample();
    OpenEditor(1);
    TypeIntoCell(6, 2, "19.5");
    editor->ToolButton11->click();
    DragFlag(2, 3, 11);
    editor->ToolButton13->click();
    EXPECT_EQ(ProjectPoint(0, 5).Elevation, 20.0426);
    EXPECT_EQ(FlagsOf(*project->MeshData->GetItem(0)),
              (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 0, 0, 4}));
    editor->ToolButton11->click();
    DragFlag(2, 9, 5);
    EXPECT_EQ(FlagsOf(*project->MeshData->GetItem(0)),
              (std::vector<int>{1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 0, 4}));
}

// Choosing another tool ends flag mode and hides both the markers and the dragged piece, so there
// is nothing left to press.
TEST_F(YokodanEditFlags, PressingAMarkerWithFlagModeOffStartsNoDrag)
{
    LoadSample();
    OpenEditor(1);
    editor->ToolButton11->click();
    editor->ToolButton1->click();
    EXPECT_FALSE(editor->Chart.FlagMode);
    EXPECT_FALSE(editor->FlagMarkers[1]->isVisible());
    EXPECT_FALSE(editor->Image11->isVisible());
}

using YokodanEditInput = EditorTest;

TEST_F(YokodanEditInput, NoWorkingFileGivesOneErrorAndShowsTheProjectSections)
{
    LoadFourSections();
    // The file goes after the load, so the project still has its sections and the editor can fall
    // back on them. The user gets one error, and an edit still reaches the project.
    QFile::remove(Work("Surface.csv"));
    OpenEditor(2);
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_TRUE(messages->asked[0].text.contains(Work("Surface.csv")));
    EXPECT_EQ(messages->asked[0].type, MsgType::Error);
    EXPECT_EQ(editor->ComboBox1->count(), 4);
    EXPECT_EQ(editor->StringGrid1->Cells(6, 1), "50.0000");
    TypeIntoCell(3, 2, "3.5");
    EXPECT_EQ(ProjectPoint(1, 2).Elevation, 3.5);
}

TEST_F(YokodanEditInput, AWorkingFileOfGridRowsGivesWayToTheProjectSections)
{
    LoadSample();
    // Ten sections with a division of 5 make 9 * 5 + 1 = 46 grid rows in the working file. These
    // are not the ten surveyed sections, so the editor must show the project's own, without a
    // message.
    SetDivision(5);
    ASSERT_TRUE(project->RegenerateGrid(0));
    ASSERT_EQ(ReadWorkingFile(Work("Surface.csv"))->Count(), 46);
    // Keeps all elevations, to show that the edit below changes one point and does not mix grid
    // rows into the sections.
    std::vector<std::vector<double>> before;
    for (int s = 0; s < 10; ++s) {
        before.emplace_back();
        for (const TRMeshDataPoint& p : project->MeshData->GetItem(s)->Points)
            before.back().push_back(p.Elevation);
    }
    OpenEditor(3);
    EXPECT_EQ(editor->ComboBox1->count(), 10);
    EXPECT_TRUE(messages->asked.empty());
    TypeIntoCell(5, 2, "19.75");
    // The editor was opened on section 3, which is index 2, and column 5 is point 4; at that one
    // place 19.75 is expected, elsewhere the old value.
    for (int s = 0; s < 10; ++s)
        for (int i = 0; i < 14; ++i)
            EXPECT_EQ(ProjectPoint(s, i).Elevation,
                      s == 2 && i == 4 ? 19.75 : before[std::size_t(s)][std::size_t(i)])
                << s << " " << i;
}

TEST_F(YokodanEditInput, AFourHundredPointSectionLoadsWhole)
{
    LoadSections({400, 400});
    OpenEditor(1);
    EXPECT_EQ(editor->Chart.Current().Points.size(), 400u);
    // 400 points and the header column. The last point, in column 400, must still be there with
    // its lateral of 50.
    EXPECT_EQ(editor->StringGrid1->ColCount(), 401);
    EXPECT_EQ(editor->StringGrid1->Cells(400, 1), "50.0000");
}

TEST_F(YokodanEditInput, NoSectionGivesAnEmptyChart)
{
    // Nothing is loaded first. The current index is then -1, and the table keeps its header column
    // alone.
    OpenEditor(1);
    EXPECT_EQ(editor->Chart.CurIndex, -1);
    EXPECT_EQ(editor->ComboBox1->count(), 0);
    EXPECT_EQ(editor->StringGrid1->ColCount(), 1);
}

using YokodanEditSample = EditorTest;

TEST_F(YokodanEditSample, ShowsTheCurrentSectionOfTheSample)
{
    LoadSample();
    OpenEditor(3);
    EXPECT_EQ(editor->ComboBox1->currentIndex(), 2);
    // The sample's sections have 14 points, so there are 15 columns with the headers.
    EXPECT_EQ(editor->StringGrid1->ColCount(), 15);
    EXPECT_EQ(editor->StringGrid1->Cells(4, 2), "20.4000");
    editor->ToolButton11->click();
    Grab("TfrmYokodanEdit-sample.png");
}

}  // namespace

namespace {

using YokodanEditView = EditorTest;

TEST_F(YokodanEditView, HidingThePointGridEnlargesTheViewAndRefits)
{
    LoadFourSections();
    OpenEditor(2);
    const int height = editor->Chart.ViewHeight;
    const int gridHeight = editor->StringGrid1->height();
    editor->ToolButton29->click();
    EXPECT_FALSE(editor->Panel2->isVisible());
    // The chart takes over exactly the height of the hidden table.
    EXPECT_EQ(editor->Chart.ViewHeight, height + gridHeight);
    // A new fit leaves a tenth of the view free on each side, so the rectangle runs from 0.1 to
    // 0.9 of the new size. Scaling the old picture after a user's zoom would not give these
    // values.
    EXPECT_NEAR(double(editor->Chart.ZoomMin.Y), 0.1 * editor->Chart.ViewHeight, 1e-9);
    EXPECT_NEAR(double(editor->Chart.ZoomMax.X), 0.9 * editor->Chart.ViewWidth, 1e-9);
    editor->ToolButton29->click();
    EXPECT_TRUE(editor->Panel2->isVisible());
    EXPECT_EQ(editor->Chart.ViewHeight, height);
}

TEST_F(YokodanEditView, TheRowHeadersShowWhole)
{
    LoadSample();
    OpenEditor(1);
    StringGrid* grid = editor->StringGrid1;
    for (int r = 0; r < grid->RowCount(); ++r)
        EXPECT_GT(grid->columnWidth(0), grid->fontMetrics().horizontalAdvance(grid->Cells(0, r)))
            << grid->Cells(0, r).toStdString();
}

TEST_F(YokodanEditView, AWiderWindowWidensTheLogicalView)
{
    LoadFourSections();
    OpenEditor(2);
    editor->resize(editor->width() + 100, editor->height());
    // Lets pending resize events reach the editor before its chart is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->Chart.ViewWidth, 740);
    EXPECT_NEAR(double(editor->Chart.ZoomMax.X), 0.9 * 740, 1e-9);
}

TEST_F(YokodanEditView, ChoosingSectionsMovesCurrentAndReferences)
{
    LoadFourSections();
    OpenEditor(2);
    // Entry 0 means no reference, so entry 1 is section 0. The handler is called by the test
    // because the index is set by code.
    editor->ComboBox3->setCurrentIndex(1);
    editor->ComboBox3Select();
    EXPECT_EQ(editor->Chart.RefIndex2, 0);
    EXPECT_EQ(editor->Chart.Ref2Pts.size(), 6u);
    editor->ComboBox1->setCurrentIndex(3);
    editor->ComboBox1Select();
    EXPECT_EQ(editor->Chart.CurIndex, 3);
    // A new current section gets its own neighbours again, which replaces the reference chosen
    // above. Section 3 is the last, so it has 2 before it and none after it.
    EXPECT_EQ(editor->Chart.RefIndex1, 2);
    EXPECT_EQ(editor->Chart.RefIndex2, -1);
    EXPECT_EQ(plan.highlighted, std::vector<int>{-1});
    EXPECT_EQ(project->SurEdit->CurSection, 2);
    // The next edit must record the newly chosen section as its starting state, not the one shown
    // before.
    EXPECT_TRUE(editor->UndoList.BaseSnapshotPending);
}

TEST_F(YokodanEditView, ViewToolsFormARadioGroupOfCursors)
{
    LoadFourSections();
    OpenEditor(2);
    using C = TSectionChartWindow::TChartCursor;
    editor->ToolButton3->click();
    EXPECT_EQ(editor->ImageCursor(), C::ZoomIn);
    editor->ToolButton9->click();
    EXPECT_EQ(editor->ImageCursor(), C::HandPoint);
    // Choosing one tool releases the other, so a press on the chart has one meaning at a time.
    EXPECT_FALSE(editor->ToolButton3->isChecked());
    EXPECT_TRUE(editor->ToolButton9->isChecked());
    // A pan moves the chart by the drag.
    const TChartPoint before = editor->Chart.SectionPts[0];
    Press(editor->Image1, QPoint(300, 150));
    // No move is sent between press and release, so the release alone must apply the shift. Both
    // checks are exact because mapped points are whole pixels.
    Release(editor->Image1, QPoint(320, 140));
    EXPECT_EQ(editor->Chart.SectionPts[0].X, before.X + 20);
    EXPECT_EQ(editor->Chart.SectionPts[0].Y, before.Y - 10);
}

}  // namespace

namespace {

TEST(PointEdit, ClosingReturnsToItsCallerAndTheViewCallsDoNothing)
{
    TfrmPointEdit window;
    int returned = 0;
    // This close comes before a callback is set and before the window is shown. It must pass
    // quietly and not be counted later.
    window.close();
    window.OnCloseReturn = [&] { ++returned; };
    window.ResetScale();
    window.Redraw();
    window.show();
    window.close();
    // One return for the close after show; the two view calls add none.
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(window.objectName(), "frmPointEdit");
}

}  // namespace
