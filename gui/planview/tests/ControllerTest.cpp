/*
 * Follows the plan view from opening a project to the drawn pixels and on to selecting a section,
 * zooming and panning. The tests operate the real tool buttons and mostly the real mouse events on
 * Image1, then check the grid image, the highlight image and the stored settings. The image
 * rectangle, zoom step and flag mode are static and shared by all drawing forms. A zoom is set as
 * centre and step and takes effect at the next RedrawAll.
 */
#include "PlanViewFixture.h"

#include "ImageSurface.h"
#include "Rprj.h"
#include "TRCalcData.h"
#include "TRSurEdit.h"
#include "TextFile.h"
#include "TfrmDrawMesh_GDI.h"
#include "TfrmSectionEdit.h"

#include <QTest>
#include <QToolButton>

namespace {

// The smallest rectangle around the grid nodes in whole pixels. Uniting with the empty starting
// rectangle gives the other one, so the first node needs no special case.
QRect nodesBox(const TfrmDrawMesh_GDI& renderer)
{
    QRect box;
    for (const auto& row : renderer.GridPixels)
        for (const TExtPoint& p : row)
            box |= QRect(int(p.X), int(p.Y), 1, 1);
    return box;
}

using PlanController = PlanViewFixture;

TEST_F(PlanController, SampleShowsWithoutAMessageInBlockColoursThatTheButtonsSwitch)
{
    ASSERT_TRUE(openSample());
    showPlan();
    EXPECT_TRUE(messages->asked.empty());
    TfrmSectionEdit& c = host->controller();
    c.RedrawAll();   // the grid rows of the regenerated grid
    // Node positions and section rows can be compared only when the drawn rows belong to the
    // present grid, so this has to hold before the checks below.
    ASSERT_TRUE(host->renderer().SectionsMatchRows());
    const QImage& grid = host->Image2->image();
    for (QRgb colour : {0xFF80C0u, 0x92C0EFu, 0xFF8000u})
        EXPECT_GT(CountColour(grid, colour), 100) << std::hex << colour;

    // Nodes are numbered row by row: node k lies in row k / NJ and column k % NJ. The project's
    // own conversion must give the same pixel as the renderer, or clicks would miss what is drawn.
    for (int k = 0; k < project->CalcData->NI * project->CalcData->NJ; ++k) {
        const TExtPoint& p = host->renderer().GridPixels[std::size_t(k / project->CalcData->NJ)]
                                                        [std::size_t(k % project->CalcData->NJ)];
        ASSERT_EQ(project->NodeToImagePoint(k), QPoint(int(p.X), int(p.Y))) << k;
    }

    // The block colours start switched on, so the first click removes them from the image and the
    // second brings them back.
    host->ToolButton124->click();
    EXPECT_FALSE(host->ToolButton124->isChecked());
    for (QRgb colour : {0xFF80C0u, 0x92C0EFu, 0xFF8000u})
        EXPECT_EQ(CountColour(host->Image2->image(), colour), 0) << std::hex << colour;
    host->ToolButton124->click();
    EXPECT_GT(CountColour(host->Image2->image(), 0xFF80C0u), 100);

    // Measured before the labels go. With them the ink reaches outside the box of the nodes;
    // without them it stays within two pixels of it, enough for line width.
    const QRect withLabels = InkBox(host->Image2->image());
    host->ToolButton125->click();
    EXPECT_FALSE(host->ToolButton125->isChecked());
    const QRect nodes = nodesBox(host->renderer());
    const QRect ink = InkBox(host->Image2->image());
    EXPECT_TRUE(nodes.adjusted(-2, -2, 2, 2).contains(ink))
        << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    EXPECT_FALSE(nodes.adjusted(-2, -2, 2, 2).contains(withLabels));
    host->ToolButton125->click();

    // Flag mode is static, so it is switched off again at the end or the next test would start in
    // it.
    TfrmDrawMesh_GDI::FlagMode() = true;
    c.Renderer->ZoomCentre = {380, 245};
    TfrmDrawMesh_GDI::StepZoom() = 2.5;
    c.RedrawAll();
    EXPECT_GT(CountColour(host->Image2->image(), 0xFF0000u), 0);
    grab("planview-flags.png");
    TfrmDrawMesh_GDI::FlagMode() = false;
}

TEST_F(PlanController, LeftClickInModeOneSelectsHighlightsAndOpensTheStepsWindow)
{
    ASSERT_TRUE(openSample());
    showPlan();
    TfrmSectionEdit& c = host->controller();
    int edited = 0;
    std::vector<TChartWindow> opened;
    c.OnSectionEdited = [&](QObject*) { ++edited; };
    c.OpenChartWindow = [&](TChartWindow w) { opened.push_back(w); };
    // Closer in, so that the grab shows the labels.
    c.Renderer->ZoomCentre = {380, 245};
    TfrmDrawMesh_GDI::StepZoom() = 2.5;
    c.RedrawAll();
    host->ToolButton191->click();
    ASSERT_EQ(c.Mode, 1);
    // Row and pixel are looked up after the zoomed redraw, because the zoom moves the nodes.
    const int row = project->GridRowOfSection(4);
    const QPoint p = nodePixel(row, 7);
    clickImage1(p);
    EXPECT_EQ(project->SurEdit->CurSection, 5);
    // The move before the click makes the section current, and the click itself reports the edit
    // once and opens one window.
    EXPECT_EQ(edited, 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], TChartWindow::CalcViewer);
    const QImage& highlight = host->Image3->image();
    // The mask drops the alpha byte before the comparison with red.
    EXPECT_EQ(highlight.pixel(p) & 0xFFFFFF, 0xFF0000u);
    // A second node far from the click shows that the whole row is highlighted and not just the
    // place clicked.
    EXPECT_EQ(highlight.pixel(nodePixel(row, 2)) & 0xFFFFFF, 0xFF0000u);
    EXPECT_GT(CountColour(highlight, 0xFF0000u), 50);
    grab("planview.png");
}

TEST_F(PlanController, PressWithoutAnUnpressedMoveDoesNothingAndViewToolsToggle)
{
    ASSERT_TRUE(openSample());
    showPlan();
    TfrmSectionEdit& c = host->controller();
    int edited = 0;
    c.OnSectionEdited = [&](QObject*) { ++edited; };
    host->ToolButton191->click();
    const QPoint p = nodePixel(project->GridRowOfSection(4), 7);
    // A move with the button held neither arms the press nor selects, so the section stays at 1.
    c.Image1MouseMove(Qt::LeftButton, Qt::NoModifier, p.x(), p.y());
    c.Image1MouseDown(Qt::LeftButton, Qt::NoModifier, p.x(), p.y());
    EXPECT_EQ(edited, 0);
    EXPECT_EQ(project->SurEdit->CurSection, 1);

    // The first click on a view tool enters its mode, and a click on the same tool returns to mode
    // 0.
    host->ToolButton193->click();
    EXPECT_EQ(c.Mode, 20);
    EXPECT_TRUE(host->ToolButton193->isChecked());
    host->ToolButton193->click();
    EXPECT_EQ(c.Mode, 0);
    EXPECT_FALSE(host->ToolButton193->isChecked());
}

TEST_F(PlanController, AfterAZoomRedrawAllLeavesTheImageRectangleAlone)
{
    ASSERT_TRUE(openSample());
    showPlan();
    TfrmSectionEdit& c = host->controller();
    c.Renderer->ZoomCentre = {300, 200};
    TfrmDrawMesh_GDI::StepZoom() = 1.2;
    c.RedrawAll();
    const TExtPoint min = TfrmDrawMesh_GDI::ImgMin(), max = TfrmDrawMesh_GDI::ImgMax();
    // The zoom step was used up by the first redraw. If it stayed in force, each redraw would
    // enlarge the plan by another 1.2.
    c.RedrawAll();
    EXPECT_EQ(TfrmDrawMesh_GDI::ImgMin(), min);
    EXPECT_EQ(TfrmDrawMesh_GDI::ImgMax(), max);

    // A drag in pan mode moves the rectangle by the drag and stores it as the view offset.
    host->ToolButton196->click();
    QTest::mousePress(host->Image1, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    QTest::mouseRelease(host->Image1, Qt::LeftButton, Qt::NoModifier, QPoint(320, 190));
    EXPECT_EQ(TfrmDrawMesh_GDI::ImgMin(), (TExtPoint{min.X + 20, min.Y - 10}));
    // The offset is the drag itself, 20 right and 10 up, in pixels and with y counted downwards.
    EXPECT_EQ(project->SurEdit->HorzOffsetX, 20);
    EXPECT_EQ(project->SurEdit->HorzOffsetY, -10);
}

TEST_F(PlanController, SettingsWithoutAViewRectangleShowTheGridFitted)
{
    QStringList lines;
    ASSERT_TRUE(readTextLines(data("Surface.txt"), lines));
    QStringList kept;
    // Without these four entries the settings hold no view rectangle. The file is rewritten before
    // the project is opened, since that is when it is read.
    for (const QString& line : lines)
        if (!line.startsWith("MinX") && !line.startsWith("MinY") && !line.startsWith("MaxX") &&
            !line.startsWith("MaxY"))
            kept << line;
    ASSERT_TRUE(writeTextLinesCrLf(data("Surface.txt"), kept));
    ASSERT_TRUE(openSample());
    showPlan();
    EXPECT_TRUE(messages->asked.empty());
    // The fitted rectangle is 357 wide and 410 high and starts 10 pixels from the top.
    EXPECT_EQ(TfrmDrawMesh_GDI::ImgMin(), (TExtPoint{201.5L, 10}));
    EXPECT_EQ(TfrmDrawMesh_GDI::ImgMax(), (TExtPoint{558.5L, 420}));
    EXPECT_FALSE(InkBox(host->Image2->image()).isEmpty());
}

TEST_F(PlanController, WithNoCurrentSectionARowOfNoSectionIsIgnored)
{
    ASSERT_TRUE(openSample());
    // Zero means no current section. It is set before the plan is shown, so the first drawing has
    // nothing to highlight.
    project->SurEdit->CurSection = 0;
    showPlan();
    TfrmSectionEdit& c = host->controller();
    int edited = 0;
    c.OnSectionEdited = [&](QObject*) { ++edited; };
    host->ToolButton191->click();
    EXPECT_EQ(CountColour(host->Image3->image(), 0xFF0000u), 0);
    // The click goes through move, press and release, and none of them may choose a section for an
    // interpolated row.
    const int row = project->GridRowOfSection(4) + 2;   // between two surveyed sections
    clickImage1(nodePixel(row, 7));
    EXPECT_EQ(project->SurEdit->CurSection, 0);
    EXPECT_EQ(edited, 0);
    EXPECT_EQ(CountColour(host->Image3->image(), 0xFF0000u), 0);
}

} // namespace
