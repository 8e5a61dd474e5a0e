/*
 * Runs the survey viewer, the calculation grid editor and the grid viewer as real windows, with
 * mouse and key events sent to their widgets. The viewers must leave files, nodes and points as
 * they were, which is checked by comparing folder states taken before and after. The editor tests
 * follow a change from chart or table into the grid in memory, the working grid file and the undo
 * list. They share a fixture that generates a seven-row grid from four sections before each test.
 */
#include "EditorFixture.h"

#include "DrawMeshFields.h"
#include "ImageSurface.h"
#include "LangText.h"
#include "Rprj.h"
#include "StringGrid.h"
#include "TRCalcData.h"
#include "TRMeshData.h"
#include "TextFile.h"
#include "TfrmCalcdataEdit.h"
#include "TfrmCalcdataView.h"
#include "TfrmYokodanView.h"

#include <QFile>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <cmath>

namespace {

// Reads the mapped positions, so it is right only after the chart has placed its points, and
// changes with each zoom or resize.
QPoint PixelOf(const TSectionChart& chart, int i)
{
    const TChartPoint& p = chart.SectionPts[std::size_t(i)];
    return QPoint(int(p.X), int(p.Y));
}

// The grid file's lines of the nodes of one row (I is 1-based in the file).
QStringList RowLines(const QString& path, int row)
{
    QStringList lines, out;
    readTextLines(path, lines);
    // The row number is padded to five characters and closed by a comma: row 2 is looked up as
    // four spaces, a 3 and the comma. The comma keeps a longer number from matching.
    const QString label = QString::number(row + 1).rightJustified(5) + ",";
    // The first two lines of the file are skipped.
    for (int k = 2; k < lines.size(); ++k)
        if (lines[k].startsWith(label))
            out << lines[k];
    return out;
}

// Collects what an edit of one row must leave alone. The lines become std::string so that a failed
// comparison prints them as readable text.
std::vector<std::string> OtherRowLines(const QString& path, int row)
{
    QStringList lines;
    readTextLines(path, lines);
    const QStringList own = RowLines(path, row);
    std::vector<std::string> out;
    for (const QString& line : lines)
        if (!own.contains(line))
            out.push_back(line.toStdString());
    return out;
}

// Equality is exact on all three coordinates, so even a node that was rewritten with rounding
// counts as changed.
struct TNode {
    double x, y, z;
    bool operator==(const TNode&) const = default;
};

// Copies the coordinates, which lets a test keep the state before an edit and compare the whole
// grid with it afterwards.
std::vector<TNode> Nodes(const TRCalcData& grid)
{
    std::vector<TNode> out;
    for (const TRCalcDataUnit& u : grid.Nodes)
        out.push_back({u.X, u.Y, u.Z});
    return out;
}

std::unique_ptr<TRMeshData> ReadFile(const QString& path)
{
    auto sections = std::make_unique<TRMeshData>();
    sections->NoErrorLog = true;
    sections->LoadFromCsv(path);
    return sections;
}

using SurveyViewer = EditorTest;

TEST_F(SurveyViewer, ListsKilometresWhateverTheUnitAndHasNoEditingTools)
{
    // Ten sections stand 0.25 km apart, so the sixth, at index 5, is at 1.25. The project is set
    // to the other unit on purpose: the viewer must still list kilometres.
    LoadSections(std::vector<int>(10, 6), 0.25);
    project->DistanceUnit = 1;
    unitBox.setCurrentIndex(1);
    auto view = OpenWindow<TfrmYokodanView>(6);
    EXPECT_EQ(view->Chart.VertExaggeration, 5.0);
    EXPECT_EQ(view->ComboBox1->itemText(5), "1.25");
    EXPECT_EQ(view->ComboBox1->currentIndex(), 5);
    EXPECT_EQ(view->StringGrid1->Cells(0, 0), "1.25 km");
    EXPECT_EQ(view->Label4->text(), "km");
    for (QToolButton* hidden : {view->ToolButton1, view->ToolButton13, view->ToolButton15})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    for (QToolButton* shown : {view->ToolButton3, view->ToolButton11, view->ToolButton27})
        EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
    // The unit box stays usable here, while the editors lock it for as long as they are open.
    EXPECT_TRUE(unitBox.isEnabled());
    EXPECT_TRUE(DrawMeshFields().SectionWindowOpen);
    GrabWidget(view.get(), "TfrmYokodanView-fixture.png");
}

TEST_F(SurveyViewer, EnterAndCloseChangeNoFileAndNoPoint)
{
    LoadSections(std::vector<int>(10, 6), 0.25);
    const auto program = FolderState(programDir.path());
    const auto data = FolderState(dataDir.path());
    const double lateral = ProjectPoint(3, 2).Lateral;
    auto view = OpenWindow<TfrmYokodanView>(4);
    ASSERT_TRUE(view->StringGrid1->SetCurrentCell(3, 1));
    QTest::keyClicks(view->StringGrid1, "7");
    QTest::keyClick(view->StringGrid1, Qt::Key_Return);
    EXPECT_EQ(view->StringGrid1->InplaceEditor(), nullptr);
    EXPECT_EQ(view->StringGrid1->Cells(3, 1), "20.0000");
    // The marker is shown by hand so that the press has something to land on. Image11, the piece
    // that is dragged, must still not appear.
    view->FlagMarkers[0]->show();
    Press(view->FlagMarkers[0], QPoint(3, 3));
    EXPECT_FALSE(view->Image11->isVisible());
    // Stopping the timer first makes its running state after the close a proof that closing
    // started it.
    lockTimer.stop();
    view->close();
    EXPECT_TRUE(lockTimer.isActive());
    EXPECT_FALSE(DrawMeshFields().SectionWindowOpen);
    EXPECT_EQ(ProjectPoint(3, 2).Lateral, lateral);
    // Neither counter can go below zero, so a sum of 0 means that neither call was made.
    EXPECT_EQ(plan.redrawAll + plan.clearMesh, 0);
    EXPECT_EQ(FolderState(programDir.path()), program);
    EXPECT_EQ(FolderState(dataDir.path()), data);
}

// The view grows from 640 by 360 to 740 by 410. The image rectangle keeps its fitted corner, which
// shows that no new fit took place, and the zoom rectangle is scaled about the view's centre. An x
// of 64 would go to (64 - 320) * 740 / 640 + 370 = 74.
TEST_F(SurveyViewer, AResizeScalesTheChartWithoutRefitting)
{
    LoadSections(std::vector<int>(4, 6));
    auto view = OpenWindow<TfrmYokodanView>(2);
    const TChartPoint fitMin = view->Chart.ImgMin, zoomMin = view->Chart.ZoomMin;
    view->resize(view->width() + 100, view->height() + 50);
    EXPECT_EQ(view->Chart.ViewWidth, 740);
    EXPECT_EQ(view->Chart.ViewHeight, 410);
    EXPECT_EQ(view->Chart.ImgMin.X, fitMin.X);
    EXPECT_NEAR(double(view->Chart.ZoomMin.X), (double(zoomMin.X) - 320) * 740 / 640 + 370, 1e-9);
    EXPECT_NEAR(double(view->Chart.ZoomMin.Y), (double(zoomMin.Y) - 180) * 410 / 360 + 205, 1e-9);
}

// Four surveyed sections with one interpolated row between each two: seven grid rows.
class CalcEditor : public EditorTest {
protected:
    void SetUp() override
    {
        // The base fixture creates the project, so it comes first. Attributes and division must be
        // in place before the grid is generated.
        EditorTest::SetUp();
        LoadFourSections();
        // The bundled engine's attributes, so that the grid file keeps its attribute columns.
        ASSERT_TRUE(project->CalcData->LoadAttrDefs(
            QStringLiteral(VEKS_INSTALL_DATA_DIR "/Solver/jp/VekSolver/AttrSet.txt")));
        SetDivision(2);
        ASSERT_TRUE(project->RegenerateGrid(0));
        // SectionArrays outlives a single test, so it is emptied before it is filled and again in
        // TearDown.
        SectionArrays.clear();
        ASSERT_TRUE(project->ReadSectionArrays(dataDir.filePath("Sections.csv")));
        // Messages from the preparation are dropped so that a test counts only those it causes.
        messages->asked.clear();
    }
    void TearDown() override
    {
        SectionArrays.clear();
        EditorTest::TearDown();
    }
    const TRCalcData& Grid() const { return *project->CalcData; }
    // Selects point k of the current row and drags it by delta.
    void Drag(TfrmCalcdataEdit& w, int k, QPoint delta)
    {
        // The first press and release select the point. Moving over it again must then give the
        // sizing cursor, because a press starts a drag only on a point already selected.
        w.ToolButton1->click();
        const QPoint p = PixelOf(w.Chart, k);
        Press(w.Image1, p);
        Release(w.Image1, p);
        Move(w.Image1, p);
        // In a helper this assertion ends the helper alone; the calling test runs on and is marked
        // as failed.
        ASSERT_EQ(w.ImageCursor(), TSectionChartWindow::TChartCursor::SizeAll);
        Press(w.Image1, p);
        Move(w.Image1, p + delta);
        Release(w.Image1, p + delta);
    }
    void Type(TfrmCalcdataEdit& w, int col, int row, const QString& text)
    {
        TypeIntoGrid(w.StringGrid1, col, row, text);
    }
};

TEST_F(CalcEditor, SectionsAreTheGridRowsInReverseFromTheLastNode)
{
    const int ni = Grid().NI, nj = Grid().NJ;
    ASSERT_EQ(ni, 7);
    auto w = OpenWindow<TfrmCalcdataEdit>(1);
    ASSERT_EQ(w->Chart.Sections.size(), std::size_t(ni));
    const auto& points = w->Chart.Sections[0].Points;
    ASSERT_EQ(int(points.size()), nj);
    // Both directions are turned round: chart section s is grid row NI - 1 - s, and point l is
    // node NJ - 1 - l. Section 0 therefore shows the last row from its last node.
    for (int l = 0; l < nj; ++l)
        EXPECT_EQ(double(points[std::size_t(l)].Y), Grid().GetUnitByIJ(ni - 1, nj - 1 - l)->Z) << l;
    EXPECT_EQ(double(points.front().X), 0.0);
    EXPECT_EQ(double(points.back().X), 50.0);
    // The extra column holds the row headers. The cell at (0, 3) is empty because grid points have
    // no flag row.
    EXPECT_EQ(w->StringGrid1->ColCount(), nj + 1);
    EXPECT_EQ(w->StringGrid1->Cells(0, 3), QString());
    EXPECT_EQ(double(w->Chart.ImgMin.X), 32.0);
    EXPECT_EQ(double(w->Chart.ImgMin.Y), 32.0);
    EXPECT_EQ(double(w->Chart.ImgMax.X), 600.0);
    EXPECT_EQ(double(w->Chart.ImgMax.Y), 328.0);
    // Laterals 0..50 and elevations 4..10 over all surveyed sections.
    EXPECT_NEAR(w->Chart.VertExaggeration, 50.0 * 2 / (6.0 * 3), 1e-12);
    EXPECT_EQ(w->ComboBox1->count(), ni);
    EXPECT_FALSE(unitBox.isEnabled());
}

// With one row between each two sections, the chart sections 0, 2, 4 and 6 lie on surveyed
// distances. Moving to section 1 must switch off an overlay that is already showing, as well as
// the button.
TEST_F(CalcEditor, TheOverlayIsOfferedOnSurveyedDistancesOnlyInEitherUnit)
{
    for (int unit : {0, 1}) {
        project->DistanceUnit = unit;
        auto w = OpenWindow<TfrmCalcdataEdit>(3);   // surveyed section 2
        EXPECT_TRUE(w->ToolButton6->isEnabled()) << unit;
        w->ToolButton6->click();
        EXPECT_TRUE(w->Label7->isVisible());
        EXPECT_TRUE(w->Chart.SurveyOverlay);
        w->ComboBox1->setCurrentIndex(1);   // 0.05 km, interpolated
        // The index is set by code, so the test calls the selection handler itself.
        w->ComboBox1Select();
        EXPECT_FALSE(w->ToolButton6->isEnabled()) << unit;
        EXPECT_FALSE(w->Chart.SurveyOverlay);
        EXPECT_FALSE(w->Label7->isVisible());
    }
}

TEST_F(CalcEditor, ADragRewritesTheGridFileAndPutsTheNodeOnItsRowLine)
{
    const int nj = Grid().NJ, k = 1;
    const QString file = Work("calcdata.txt");
    QByteArray before;
    readBytes(file, before);
    // Surveyed section 2 lies on its grid row, chart section 4 of the seven.
    auto w = OpenWindow<TfrmCalcdataEdit>(3);
    // Chart section 4 of seven is grid row 7 - 1 - 4 = 2.
    const int s = w->Chart.CurIndex, row = Grid().NI - 1 - s;
    ASSERT_EQ(row, project->GridRowOfSection(2));
    ASSERT_EQ(s, 4);
    // Taken before the drag, to show that the rewritten file differs in the lines of this one row
    // alone.
    const std::vector<std::string> others = OtherRowLines(file, row);
    Drag(*w, k, QPoint(25, 10));
    QByteArray after;
    readBytes(file, after);
    EXPECT_NE(after, before);
    EXPECT_EQ(OtherRowLines(file, row), others);
    const TRCalcDataUnit& a = *Grid().GetUnitByIJ(row, 0);
    const TRCalcDataUnit& b = *Grid().GetUnitByIJ(row, nj - 1);
    const TRCalcDataUnit& n = *Grid().GetUnitByIJ(row, nj - 1 - k);
    const double h = std::hypot(a.X - b.X, a.Y - b.Y);
    const double lateral = double(w->Chart.Sections[std::size_t(s)].Points[std::size_t(k)].X);
    const TRMeshDataItem& section = *ReadFile(Work("Surface.csv"))->GetItem(s);
    const double expected = (lateral - section.MinLateral) * h /
                            std::fabs(section.MaxLateral - section.MinLateral);
    EXPECT_NEAR(std::hypot(n.X - b.X, n.Y - b.Y), expected, 1e-9);
    // The cross product of the row's direction and the node's offset is zero when the node lies on
    // the straight line between the two end nodes.
    EXPECT_NEAR((a.X - b.X) * (n.Y - b.Y) - (a.Y - b.Y) * (n.X - b.X), 0.0, 1e-9);
    EXPECT_EQ(n.Z, double(w->Chart.Sections[std::size_t(s)].Points[std::size_t(k)].Y));
    // Press, move and release together cause one redraw of the plan.
    EXPECT_EQ(plan.redrawAll, 1);
    EXPECT_TRUE(w->ToolButton13->isEnabled());
    EXPECT_TRUE(messages->asked.empty());
}

TEST_F(CalcEditor, EnterOnAnUnchangedCellWritesNothingAndUndoRestoresEveryNode)
{
    const QString file = Work("calcdata.txt");
    const std::vector<TNode> original = Nodes(Grid());
    auto w = OpenWindow<TfrmCalcdataEdit>(3);
    QByteArray before;
    readBytes(file, before);
    // Retyping the shown text is no edit, although the cell shows four decimals and the node may
    // hold more. The file must keep the same bytes and the nodes the same values.
    Type(*w, 3, 1, w->StringGrid1->Cells(3, 1));
    QByteArray same;
    readBytes(file, same);
    EXPECT_EQ(same, before);
    EXPECT_EQ(Nodes(Grid()), original);

    Type(*w, 3, 2, "2.5");
    EXPECT_NE(Nodes(Grid()), original);
    TRCalcData written;
    ASSERT_TRUE(written.LoadFromFile(file));
    // After an edit the grid in memory equals what a fresh load of the file gives, without a
    // tolerance.
    EXPECT_EQ(Nodes(written), Nodes(Grid()));

    ASSERT_TRUE(w->ToolButton13->isEnabled());
    w->ToolButton13->click();
    // Undo brings back the exact values in memory. The file holds rounded numbers, so the loaded
    // nodes are compared within half a unit of the fourth decimal.
    EXPECT_EQ(Nodes(Grid()), original);
    TRCalcData undone;
    ASSERT_TRUE(undone.LoadFromFile(file));
    for (std::size_t n = 0; n < original.size(); ++n) {
        EXPECT_NEAR(Nodes(undone)[n].x, original[n].x, 5e-5) << n;
        EXPECT_NEAR(Nodes(undone)[n].y, original[n].y, 5e-5) << n;
        EXPECT_NEAR(Nodes(undone)[n].z, original[n].z, 5e-5) << n;
    }
}

TEST_F(CalcEditor, AReadOnlyGridFileGivesOneMessageAndTakesNoChange)
{
    const QString file = Work("calcdata.txt");
    const std::vector<TNode> original = Nodes(Grid());
    QByteArray before;
    readBytes(file, before);
    auto w = OpenWindow<TfrmCalcdataEdit>(3);
    // A copy is needed, since the failed edits act on the chart's own points and must put them
    // back.
    const auto points = w->Chart.Current().Points;
    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadUser);
    Drag(*w, 1, QPoint(20, 0));
    Type(*w, 3, 2, "2.5");
    // Write permission returns before the first assertion, because a failed assertion would leave
    // the test with the file still locked.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                    QFile::WriteUser);
    ASSERT_EQ(messages->asked.size(), 2u);   // one for each of the two edits
    for (const auto& asked : messages->asked)
        EXPECT_TRUE(asked.text.contains(file)) << asked.text.toStdString();
    EXPECT_EQ(Nodes(Grid()), original);
    ASSERT_EQ(w->Chart.Current().Points.size(), points.size());
    for (std::size_t l = 0; l < points.size(); ++l) {
        EXPECT_EQ(w->Chart.Current().Points[l].X, points[l].X) << l;
        EXPECT_EQ(w->Chart.Current().Points[l].Y, points[l].Y) << l;
    }
    // The table has to return as well: column 3 is point 2, and row 2 is its elevation with four
    // decimals.
    EXPECT_EQ(w->StringGrid1->Cells(3, 2), QString::number(double(points[2].Y), 'f', 4));
    QByteArray after;
    readBytes(file, after);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(w->ToolButton13->isEnabled());
}

// Clearing the list drops the state before the first edit. The second edit must record a new base,
// so its undo returns to the state after the first edit and not to the original grid.
TEST_F(CalcEditor, AnEditAfterUndoClearCanBeUndone)
{
    auto w = OpenWindow<TfrmCalcdataEdit>(3);
    Type(*w, 3, 2, "2.5");
    w->UndoClear();
    EXPECT_FALSE(w->ToolButton13->isEnabled());
    const std::vector<TNode> afterFirst = Nodes(Grid());
    Type(*w, 4, 2, "2.75");
    ASSERT_TRUE(w->ToolButton13->isEnabled());
    w->ToolButton13->click();
    EXPECT_EQ(Nodes(Grid()), afterFirst);
}

TEST_F(CalcEditor, CloseGivesTheUnitBoxBackAndRegeneratesNothing)
{
    const auto program = FolderState(programDir.path());
    auto w = OpenWindow<TfrmCalcdataEdit>(2);
    GrabWidget(w.get(), "TfrmCalcdataEdit-fixture.png");
    w->close();
    EXPECT_TRUE(unitBox.isEnabled());
    EXPECT_FALSE(DrawMeshFields().SectionWindowOpen);
    // The comparison starts before the window opens, so it covers opening, showing and closing.
    EXPECT_EQ(FolderState(programDir.path()), program);
}

using CalcViewer = CalcEditor;

// Each tool is used as a user would use it, with clicks, a drag and typed keys, and the window is
// closed before the comparison so that work done on closing is included.
TEST_F(CalcViewer, NoViewToolOrKeyChangesAnyFile)
{
    const auto program = FolderState(programDir.path());
    const auto data = FolderState(dataDir.path());
    const std::vector<TNode> original = Nodes(Grid());
    auto w = OpenWindow<TfrmCalcdataView>(3);
    for (QToolButton* hidden : {w->ToolButton1, w->ToolButton13, w->ToolButton15})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_EQ(w->StringGrid1->Cells(0, 1), GetLangText("CalcdataView", "str2"));
    w->ToolButton3->click();
    Press(w->Image1, QPoint(300, 200));
    Release(w->Image1, QPoint(300, 200));
    w->ToolButton9->click();
    Press(w->Image1, QPoint(300, 200));
    Release(w->Image1, QPoint(340, 220));
    w->ToolButton27->click();
    w->ToolButton6->click();
    EXPECT_TRUE(w->Chart.SurveyOverlay);
    ASSERT_TRUE(w->StringGrid1->SetCurrentCell(2, 2));
    QTest::keyClicks(w->StringGrid1, "12");
    QTest::keyClick(w->StringGrid1, Qt::Key_Return);
    EXPECT_EQ(w->StringGrid1->InplaceEditor(), nullptr);
    GrabWidget(w.get(), "TfrmCalcdataView-fixture.png");
    w->close();
    EXPECT_EQ(Nodes(Grid()), original);
    EXPECT_EQ(FolderState(programDir.path()), program);
    EXPECT_EQ(FolderState(dataDir.path()), data);
    EXPECT_TRUE(messages->asked.empty());
}

}  // namespace
