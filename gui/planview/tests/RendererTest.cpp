/*
 * Tests the mesh renderer on small straight grids whose pixel positions can be worked out by hand.
 * A test builds the grid with makeGrid, writes the section files if it needs them, calls Show, and
 * then looks at the renderer's arrays, the image rectangle and the painted mesh surface. The
 * rectangles, the zoom step and the flag mode are reached through static functions, and the
 * section data through the global SectionArrays, so each Show works on what earlier steps left
 * there. Sections are written in the reverse order of the grid rows, which several expectations
 * depend on.
 */
#include "PlanViewFixture.h"

#include "ImageSurface.h"
#include "Rprj.h"
#include "TMeshGenerateInfo.h"
#include "TRCalcData.h"
#include "TextFile.h"
#include "TfrmDrawMesh_GDI.h"

#include <QDir>

#include <cmath>

namespace {

// Compares as double with a tolerance, for rectangles that come out of a multiplication by a zoom
// factor.
void expectNear(const TExtPoint& actual, const TExtPoint& expected)
{
    EXPECT_NEAR(double(actual.X), double(expected.X), 1e-9);
    EXPECT_NEAR(double(actual.Y), double(expected.Y), 1e-9);
}

// A renderer on a straight grid of its own: ni rows along y (10 m apart), nj columns along x
// (5 m apart), with the program folder's sections written for it.
class RendererFixture : public PlanViewFixture {
protected:
    // The base class creates the project that the renderer is attached to, so it runs first.
    void SetUp() override
    {
        PlanViewFixture::SetUp();
        view = std::make_unique<ImageSurface>();
        mesh = std::make_unique<ImageSurface>();
        view->setImageSize(2000, 1500);
        view->resize(2000, 1500);
        mesh->setImageSize(2000, 1500);
        renderer = std::make_unique<TfrmDrawMesh_GDI>(view.get(), mesh.get());
        renderer->Project = project.get();
        project->PlanView = renderer.get();
        project->DataDir = dataDir;
        // The fit rectangle differs from the image rectangle on every side, so a test can tell
        // which of the two was used.
        TfrmDrawMesh_GDI::SetFitRect({201.5L, 10.0L}, {558.5L, 420.0L});
        TfrmDrawMesh_GDI::SetImgRect({100, 0}, {500, 400});
        TfrmDrawMesh_GDI::Loaded() = true;
    }
    void TearDown() override
    {
        // The project holds a plain pointer to the renderer, so it is cleared before the renderer
        // goes; the surfaces go after the renderer that was built on them.
        project->PlanView = nullptr;
        renderer.reset();
        mesh.reset();
        view.reset();
        PlanViewFixture::TearDown();
    }

    void makeGrid(int ni, int nj)
    {
        TRCalcData& grid = *project->CalcData;
        grid.NI = ni;
        grid.NJ = nj;
        grid.ResizeNodes(ni, nj);
        for (int i = 0; i < ni; ++i)
            for (int j = 0; j < nj; ++j) {
                TRCalcDataUnit& u = *grid.GetUnitByIJ(i, j);
                u.I = i + 1;
                u.J = j + 1;
                u.X = 5.0 * j;
                u.Y = 10.0 * i;
            }
    }

    // Sections of the rows, last row first; flags on the listed points of every section.
    QByteArray rowSections(int ni, int nj, const std::vector<int>& flagged, int points = 0)
    {
        if (points == 0)
            points = nj;
        QByteArray text;
        for (int s = 0; s < ni; ++s) {
            // Section s belongs to row ni - 1 - s: with four rows, section 0 lies at y = 30 and
            // section 3 at y = 0, while the distance grows by 0.1 per section.
            const int i = ni - 1 - s;
            // The header ends with the two ends of the section as x, y pairs and the point count.
            // Both ends share one y because the rows are straight.
            text += QByteArray::number(0.1 * s, 'f', 4) + ", 10.0, 0.0, " +
                    QByteArray::number(10.0 * i) + ", " + QByteArray::number(5.0 * (nj - 1)) +
                    ", " + QByteArray::number(10.0 * i) + ", " + QByteArray::number(points) +
                    ",\r\n";
            QByteArray lateral = ",", elevation = ",", third = ",", flags = ",";
            for (int p = 0; p < points; ++p) {
                // The points divide the width evenly, so at least two are needed. With nj = 3 and
                // three points they lie at 0, 5 and 10.
                lateral += QByteArray::number(5.0 * (nj - 1) * p / (points - 1)) + ",";
                elevation += "20.0,";
                third += "0.03,";
                // A flag's number is its place in the list, counted from 1 and starting over after
                // ten: the eleventh flagged point gets 1 again. Points not listed get 0.
                const auto at = std::find(flagged.begin(), flagged.end(), p);
                flags += QByteArray::number(at == flagged.end() ? 0 : 1 + (at - flagged.begin()) % 10) + ",";
            }
            text += lateral + "\r\n" + elevation + "\r\n" + third + "\r\n" + flags + "\r\n";
        }
        return text;
    }

    // The first file holds one section per grid row, the second the surveyed ones. They are
    // separate arguments because a test may give them different counts.
    void writeSections(const QByteArray& rows, const QByteArray& surveyed)
    {
        ASSERT_TRUE(writeBytes(work("Surface.csv"), rows));
        // The sample copy need not have this folder, and writing the file would fail without it.
        QDir().mkpath(data("DivideIni"));
        ASSERT_TRUE(writeBytes(data("DivideIni/Surface.csv"), surveyed));
    }

    std::unique_ptr<ImageSurface> view, mesh;
    std::unique_ptr<TfrmDrawMesh_GDI> renderer;
};

TEST_F(RendererFixture, WideGridSpansTheWidthCentredVerticallyNorthUp)
{
    makeGrid(2, 11);   // 50 m wide, 10 m high
    // The 400 px square allows 400 / 50 = 8 px a metre across and 400 / 10 = 40 upward. The
    // smaller scale wins, so the grid fills the width and takes 80 px of the height.
    renderer->UpdateExtents();
    const TExtPoint min = TfrmDrawMesh_GDI::ImgMin(), max = TfrmDrawMesh_GDI::ImgMax();
    const TExtPoint left = TfrmDrawMesh_GDI::CsvPtToImgPt(renderer->CsvMin, renderer->CsvMax,
                                                          min, max, {0, 0});
    const TExtPoint right = TfrmDrawMesh_GDI::CsvPtToImgPt(renderer->CsvMin, renderer->CsvMax,
                                                           min, max, {50, 10});
    EXPECT_EQ(left.X, 100);
    EXPECT_EQ(right.X, 500);
    EXPECT_EQ(left.Y, 240);    // centre 200 + 8 px a metre x 5 m
    EXPECT_EQ(right.Y, 160);   // larger y higher on screen
}

TEST_F(RendererFixture, PixelsAreTruncatedTowardZero)
{
    const TExtPoint a = TfrmDrawMesh_GDI::CsvPtToImgPt({0, 0}, {10, 10}, {0, 0}, {10, 10},
                                                       {10.9L, 5});
    EXPECT_EQ(a.X, 10);
    // The scale is 1 here, so -0.5 m is pixel -0.5. Truncation gives 0 where rounding down would
    // give -1.
    const TExtPoint b = TfrmDrawMesh_GDI::CsvPtToImgPt({0, 0}, {10, 10}, {0, 0}, {10, 10},
                                                       {-0.5L, 5});
    EXPECT_EQ(b.X, 0);
}

TEST_F(RendererFixture, PixelToPlanInvertsAndScalesWithTheViewRectangle)
{
    // Both directions have 4 px a metre. Truncation loses less than one pixel, so the way back may
    // be off by up to 0.25 m, the tolerance used below.
    const TExtPoint cmin{0, 0}, cmax{100, 50}, rmin{0, 0}, rmax{400, 200};
    for (const TExtPoint& p : {TExtPoint{12.3L, 45.6L}, TExtPoint{99, 1}, TExtPoint{50, 25}}) {
        const TExtPoint px = TfrmDrawMesh_GDI::CsvPtToImgPt(cmin, cmax, rmin, rmax, p);
        const TExtPoint back =
            TfrmDrawMesh_GDI::ImgPtToCsvPt(cmin, cmax, rmin, rmax, rmin, rmax, px);
        EXPECT_NEAR(double(back.X), double(p.X), 0.25);
        EXPECT_NEAR(double(back.Y), double(p.Y), 0.25);
    }
    // The view rectangle is 800 px wide, twice the reference one. Pixel 200 is (200 + 200) / 800 =
    // half way across it, which is x = 50 in the plan.
    const TExtPoint centre = TfrmDrawMesh_GDI::ImgPtToCsvPt(cmin, cmax, rmin, rmax, {-200, -100},
                                                            {600, 300}, {200, 100});
    EXPECT_NEAR(double(centre.X), 50, 1e-9);
    EXPECT_NEAR(double(centre.Y), 25, 1e-9);
    // A view rectangle of no size carries the pixel unchanged instead of dividing by zero.
    const TExtPoint flat = TfrmDrawMesh_GDI::ImgPtToCsvPt(cmin, cmax, rmin, rmax, {5, 5}, {5, 5},
                                                          {200, 100});
    EXPECT_NEAR(double(flat.X), 50, 1e-9);
}

TEST_F(RendererFixture, ZoomStepScalesAboutTheCentreOnceAndStaysReadable)
{
    makeGrid(3, 3);
    renderer->ZoomCentre = {300, 200};
    TfrmDrawMesh_GDI::StepZoom() = 1.2;
    renderer->Show();
    // The rectangle reaches 200 px to each side of the centre, and 200 x 1.2 = 240.
    expectNear(TfrmDrawMesh_GDI::ImgMin(), {300 - 240, 200 - 240});
    expectNear(TfrmDrawMesh_GDI::ImgMax(), {300 + 240, 200 + 240});
    EXPECT_DOUBLE_EQ(renderer->AppliedZoom, 1.2);
    // Show uses the step up and sets it back to 1, which is why the second Show leaves the
    // rectangle alone.
    EXPECT_DOUBLE_EQ(TfrmDrawMesh_GDI::StepZoom(), 1.0);
    renderer->Show();   // a plain repaint does not zoom again
    expectNear(TfrmDrawMesh_GDI::ImgMax(), {540, 440});
    EXPECT_DOUBLE_EQ(renderer->AppliedZoom, 1.0);
}

TEST_F(RendererFixture, ImageRectangleOfNoSizeBecomesTheFitRectangle)
{
    makeGrid(3, 3);
    // Both corners coincide, so there is no size to scale the plan to. The fit rectangle then
    // replaces it without rounding, hence the exact comparison.
    TfrmDrawMesh_GDI::SetImgRect({0, 0}, {0, 0});
    renderer->Show();
    EXPECT_EQ(TfrmDrawMesh_GDI::ImgMin(), (TExtPoint{201.5L, 10}));
    EXPECT_EQ(TfrmDrawMesh_GDI::ImgMax(), (TExtPoint{558.5L, 420}));
}

TEST_F(RendererFixture, RealTimeZoomByTheVerticalDragAndItsLimit)
{
    makeGrid(3, 3);
    renderer->Show();
    const TExtPoint before = TfrmDrawMesh_GDI::ImgMax();
    // Only the vertical part of a drag counts, so 100 px sideways changes nothing.
    renderer->MouseInOut({300, 300}, {400, 300});   // no vertical drag: factor 1
    EXPECT_EQ(TfrmDrawMesh_GDI::ImgMax(), before);
    EXPECT_DOUBLE_EQ(renderer->AppliedZoom, 1.0);
    // The factor is 1 + 2 x drag / image height: 1 + 2 x 300 / 1500 = 1.4.
    renderer->MouseInOut({300, 300}, {300, 0});     // 300 px up on a 1500 px image
    EXPECT_DOUBLE_EQ(renderer->AppliedZoom, 1.4);
    EXPECT_DOUBLE_EQ(renderer->TotalZoom, 1.4);
    const TExtPoint zoomed = TfrmDrawMesh_GDI::ImgMax();
    // 999 x 1.2 would pass the limit of 1000. The total is then held at 1000, the rectangle stays
    // where it was and the applied factor is reported as 1.
    renderer->TotalZoom = 999;
    renderer->MouseInOut({300, 300}, {300, 150});   // factor 1.2
    EXPECT_DOUBLE_EQ(renderer->TotalZoom, 1000);
    EXPECT_EQ(TfrmDrawMesh_GDI::ImgMax(), zoomed);
    EXPECT_DOUBLE_EQ(renderer->AppliedZoom, 1.0);
}

struct IntervalCase {
    int rows, every;
};

class LabelIntervalTable : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(LabelIntervalTable, RowsBetweenLabels)
{
    EXPECT_EQ(TfrmDrawMesh_GDI::LabelInterval(GetParam().rows), GetParam().every);
}

// The pairs sit on both sides of a step, so a limit moved by one row shows up. The larger values
// fit one label per 190 rows, rounded up: 1900 / 190 = 10, and 1901 already needs 11.
INSTANTIATE_TEST_SUITE_P(Rows, LabelIntervalTable,
    ::testing::Values(IntervalCase{1, 1}, IntervalCase{36, 1}, IntervalCase{37, 2},
                      IntervalCase{288, 6}, IntervalCase{289, 7}, IntervalCase{1900, 10},
                      IntervalCase{1901, 11}, IntervalCase{3800, 20}, IntervalCase{3801, 21}));

TEST_F(RendererFixture, LabelTextsByDistanceUnit)
{
    // Kilometres keep three decimals, while metres are rounded to whole ones: 12345.6 becomes
    // 12346.
    EXPECT_EQ(renderer->DistanceLabel(12.3456), "12.346km");
    project->DistanceUnit = 1;
    EXPECT_EQ(renderer->DistanceLabel(12.3456), "12346m");
}

TEST_F(RendererFixture, BlockColoursCountFromTheLastBlockBack)
{
    // Ten columns in all: the last block of six covers columns 0 to 5 and gets colour 0, the first
    // block of four covers 6 to 9 and gets colour 1. Column 10 is past both blocks and gets the
    // next number.
    project->SurEdit->GenerateInfo->Block = {4, 6};
    for (int c = 0; c <= 5; ++c)
        EXPECT_EQ(renderer->SetMeshColor(c), 0) << c;
    for (int c = 6; c <= 9; ++c)
        EXPECT_EQ(renderer->SetMeshColor(c), 1) << c;
    EXPECT_EQ(renderer->SetMeshColor(10), 2);
    QColor colour = Qt::white;
    // A number without a colour returns false and leaves the caller's colour as it was.
    EXPECT_FALSE(TfrmDrawMesh_GDI::BlockColour(10, colour));
    EXPECT_EQ(colour, QColor(Qt::white));
}

TEST_F(RendererFixture, BoldRowsOnlyWhereTheDistanceIsExactlySurveyed)
{
    makeGrid(3, 3);
    writeSections(rowSections(3, 3, {0, 2}), rowSections(3, 3, {0, 2}));
    renderer->Show();
    EXPECT_TRUE(renderer->SetPenWidth(0));
    // Row 0 belongs to the last of the three sections, so its distance is element 2.
    SectionArrays.Distance[2] = 1.2;
    // A difference of 1e-10 is enough to lose the bold pen, as no tolerance is applied.
    renderer->SurveyDistances = {1.2000000001};
    EXPECT_FALSE(renderer->SetPenWidth(0));
    renderer->SurveyDistances = {1.2};
    EXPECT_TRUE(renderer->SetPenWidth(0));
}

TEST_F(RendererFixture, FlagMarkersListTheHighestPointFirstAndSitOnTheSecondNode)
{
    makeGrid(4, 13);
    writeSections(rowSections(4, 13, {0, 7, 12}), rowSections(4, 13, {0, 7, 12}));
    TfrmDrawMesh_GDI::FlagMode() = true;
    renderer->Show();
    ASSERT_EQ(renderer->FlagIndices.size(), 4u);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(renderer->FlagIndices[std::size_t(r)], (std::vector<int>{12, 7, 0}));
        // Marker lists follow the sections and GridPixels the rows, so list 0 is compared with row
        // 3. The last marker is point 0, and it is expected on node 1 of the row, not on node 0.
        EXPECT_EQ(renderer->FlagPixels[std::size_t(r)].back(),
                  renderer->GridPixels[std::size_t(4 - 1 - r)][1]);
    }
    EXPECT_GT(CountColour(mesh->image(), 0xFF0000), 0);   // the red markers of column 1
}

TEST_F(RendererFixture, SectionOfNoWidthKeepsItsMarkersOnItsFirstEnd)
{
    makeGrid(2, 3);
    QByteArray flat = rowSections(2, 3, {0, 1, 2});
    // replace does nothing when the text is not found, so this makes sure that the sections really
    // lose their width.
    ASSERT_TRUE(flat.contains(",0,5,10,\r\n"));
    // With all points at 0, a position taken as a share of the width would be 0 / 0, a NaN that
    // would spread into the marker points.
    flat.replace(",0,5,10,\r\n", ",0,0,0,\r\n");
    writeSections(flat, flat);
    TfrmDrawMesh_GDI::FlagMode() = true;
    renderer->Show();
    ASSERT_EQ(renderer->FlagPlanPoints.size(), 2u);
    for (const auto& markers : renderer->FlagPlanPoints)
        for (const TExtPoint& p : markers)
            EXPECT_FALSE(std::isnan(double(p.X)) || std::isnan(double(p.Y)));
}

TEST_F(RendererFixture, SectionsNotMatchingTheRowsGiveNoLabelsBoldRowsOrFlags)
{
    // Six rows against three sections: no section can be assigned to a row, but the grid itself
    // needs none and is still drawn.
    makeGrid(6, 5);
    writeSections(rowSections(3, 5, {0, 4}), rowSections(3, 5, {0, 4}));
    TfrmDrawMesh_GDI::FlagMode() = true;
    renderer->Show();
    EXPECT_TRUE(renderer->FlagIndices.empty());
    TfrmDrawMesh_GDI::FlagMode() = false;
    renderer->Show();
    EXPECT_FALSE(renderer->SectionsMatchRows());
    EXPECT_FALSE(InkBox(mesh->image()).isEmpty());
}

// Bad and oversized input: the repaint completes, a damaged file gives one message naming it.
TEST_F(RendererFixture, DamagedCellKeepsTheArraysAndTheGridIsDrawn)
{
    makeGrid(5, 4);
    writeSections(rowSections(5, 4, {0, 3}), rowSections(5, 4, {0, 3}));
    renderer->Show();
    const std::vector<double> good = SectionArrays.Distance;
    QByteArray damaged = rowSections(5, 4, {0, 3});
    damaged.replace("20.0,", "2x.0,");
    ASSERT_TRUE(writeBytes(work("Surface.csv"), damaged));
    // Only messages of the second Show are to be counted.
    messages->asked.clear();
    renderer->Show();
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_TRUE(messages->asked[0].text.contains(work("Surface.csv") + " (3)"));
    EXPECT_EQ(SectionArrays.Distance, good);
    EXPECT_GT(CountColour(mesh->image(), 0xFF80C0), 0);
}

TEST_F(RendererFixture, WideSectionsManyFlagsAndManySectionsAreReadWhole)
{
    std::vector<int> flagged;
    // 41 flags on every seventh point end at 40 x 7 = 280, inside the 301 points of a section.
    // Markers list the highest point first, so 280 is the front one.
    for (int p = 0; p < 41; ++p)
        flagged.push_back(p * 7);
    makeGrid(1001, 3);
    writeSections(rowSections(1001, 3, flagged, 301), rowSections(2, 3, {0, 2}));
    TfrmDrawMesh_GDI::FlagMode() = true;
    renderer->Show();
    EXPECT_TRUE(messages->asked.empty());
    ASSERT_EQ(SectionArrays.SectionCount(), 1001);
    ASSERT_EQ(renderer->FlagIndices.size(), 1001u);
    EXPECT_EQ(renderer->FlagIndices[0].size(), 41u);
    EXPECT_EQ(renderer->FlagIndices[0].front(), 280);
    TfrmDrawMesh_GDI::FlagMode() = false;
    renderer->Show();
    EXPECT_TRUE(renderer->SectionsMatchRows());
    EXPECT_FALSE(InkBox(mesh->image()).isEmpty());
}

} // namespace
