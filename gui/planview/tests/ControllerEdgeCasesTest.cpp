/*
 * Drives the plan controller at its limits: which presses count, what a drag or click does in the
 * view tools, and how point picks, annotation layers and background pictures respond. Most tests
 * call the mouse handlers directly, so the order of move, press and release and the button held
 * are exact. Results are read from the static image rectangle, the survey settings, the count of
 * edit callbacks and the recorded layer calls.
 */
#include "BackImageDrawing.h"
#include "PlanViewFixture.h"

#include "ImageSurface.h"
#include "LangText.h"
#include "PlanLayers.h"
#include "Rprj.h"
#include "TRSurEdit.h"
#include "TfrmDrawMesh_GDI.h"
#include "TfrmSectionEdit.h"

#include <QToolButton>

#include <cmath>

namespace {

// Annotation layers that record what the plan asks of them.
class RecordingLayers : public PlanLayers {
public:
    int LayerCount() const override { return 1; }
    void RescaleAll(double factor) override { rescales.push_back(factor); }
    void MoveAll(const TExtPoint& from, const TExtPoint& to) override
    {
        moves.push_back({from, to});
    }
    void Redraw() override { ++redraws; }
    void SetViewScale(double scale) override { scales.push_back(scale); }

    std::vector<double> rescales, scales;
    std::vector<std::pair<TExtPoint, TExtPoint>> moves;
    int redraws = 0;
};

// Opens the sample, draws it once and counts edit callbacks, so a test can tell an action that was
// carried out from one that was ignored.
class ControllerCases : public PlanViewFixture {
protected:
    void SetUp() override
    {
        PlanViewFixture::SetUp();
        ASSERT_TRUE(openSample());
        showPlan();
        // The second drawing brings the pixel rows in line with the regenerated grid, which
        // nodePixel needs.
        c().RedrawAll();
        c().OnSectionEdited = [this](QObject*) { ++edited; };
    }
    TfrmSectionEdit& c() { return host->controller(); }
    // A move to the pixel (with or without the left button held), then a press and a release.
    void press(const QPoint& p, Qt::MouseButton button, bool unpressedMove)
    {
        // The button passed to the move decides whether the press is armed: a move with the left
        // button held leaves the following press without effect in the editing modes.
        c().Image1MouseMove(unpressedMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier, p.x(),
                            p.y());
        c().Image1MouseDown(button, Qt::NoModifier, p.x(), p.y());
        c().Image1MouseUp(button, Qt::NoModifier, p.x(), p.y());
    }
    // The section at index 4 is number 5 in CurSection, which counts from 1.
    QPoint sectionPixel() { return nodePixel(project->GridRowOfSection(4), 7); }

    int edited = 0;
};

// Which presses act: only after an unpressed move, in modes 1 and 2 only with the left button,
// in modes 3 to 5 with any button.
struct PressCase {
    const char* name;
    uint8_t mode;
    Qt::MouseButton button;
    bool unpressedMove;
    bool outside;   // the press lies outside the surveyed reach
    bool acts;
};

class PressTable : public ControllerCases, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressTable, PressActsOnlyWhenArmedAndWithItsButtons)
{
    const PressCase& k = GetParam();
    // The mode and the current section are set before the press, because the press works on both.
    c().SetMode(k.mode);
    project->SurEdit->CurSection = 2;
    // The answer is prepared beforehand, since some actions may ask first. A question counts as
    // acting even when the answer is No, so the test doesn't depend on the edit going through.
    messages->answer(MsgResult::No);
    press(k.outside ? QPoint(3, 3) : sectionPixel(), k.button, k.unpressedMove);
    const bool acted = edited > 0 || !messages->asked.empty();
    EXPECT_EQ(acted, k.acts);
}

// The insert modes 3 and 4 press outside the reach, the others on a section row. Each name becomes
// part of the test name, so it has to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Modes, PressTable, ::testing::Values(
    PressCase{"selectLeft", 1, Qt::LeftButton, true, false, true},
    PressCase{"selectRight", 1, Qt::RightButton, true, false, false},
    PressCase{"selectAfterPressedMove", 1, Qt::LeftButton, false, false, false},
    PressCase{"lineLeft", 2, Qt::LeftButton, true, false, true},
    PressCase{"lineRight", 2, Qt::RightButton, true, false, false},
    PressCase{"insertRight", 3, Qt::RightButton, true, true, true},
    PressCase{"insertAfterPressedMove", 3, Qt::LeftButton, false, true, false},
    PressCase{"betweenMiddle", 4, Qt::MiddleButton, true, true, true},
    PressCase{"deleteRight", 5, Qt::RightButton, true, false, true},
    PressCase{"deleteAfterPressedMove", 5, Qt::LeftButton, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerCases, HoverOverARowOfNoSectionKeepsTheCurrentSection)
{
    c().SetMode(1);
    const QPoint section = sectionPixel();
    // Hovering alone makes the section current. It raises no edit callback, as the count at the
    // end shows.
    c().Image1MouseMove(Qt::NoButton, Qt::NoModifier, section.x(), section.y());
    EXPECT_EQ(project->SurEdit->CurSection, 5);
    // Two rows further on lies a row interpolated between surveyed sections, so there is no
    // section to switch to.
    const QPoint between = nodePixel(project->GridRowOfSection(4) + 2, 7);
    c().Image1MouseMove(Qt::NoButton, Qt::NoModifier, between.x(), between.y());
    EXPECT_EQ(project->SurEdit->CurSection, 5);
    EXPECT_EQ(edited, 0);
}

TEST_F(ControllerCases, ReleaseWhereThePressWasNeitherPansNorZooms)
{
    // Both drag tools go through the same steps: the first pair of events has no travel and must
    // leave the rectangle alone, the second goes 10 right and 50 up and must change it.
    for (QToolButton* tool : {host->ToolButton195, host->ToolButton196}) {
        tool->click();
        const TExtPoint before = TfrmDrawMesh_GDI::ImgMin();
        c().Image1MouseDown(Qt::LeftButton, Qt::NoModifier, 300, 200);
        c().Image1MouseUp(Qt::LeftButton, Qt::NoModifier, 300, 200);
        EXPECT_EQ(TfrmDrawMesh_GDI::ImgMin(), before) << tool->objectName().toStdString();
        c().Image1MouseDown(Qt::LeftButton, Qt::NoModifier, 300, 200);
        c().Image1MouseUp(Qt::LeftButton, Qt::NoModifier, 310, 150);
        EXPECT_NE(TfrmDrawMesh_GDI::ImgMin(), before) << tool->objectName().toStdString();
    }
}

TEST_F(ControllerCases, PanReleaseAfterAResizeIsIgnoredOnce)
{
    host->ToolButton196->click();
    const TExtPoint before = TfrmDrawMesh_GDI::ImgMin();
    // The flag holds for one release: the first drag is swallowed and clears it, and the same drag
    // repeated moves the rectangle by 30 and 20.
    TfrmDrawMesh_GDI::SkipNextPan() = true;
    c().Image1MouseDown(Qt::LeftButton, Qt::NoModifier, 300, 200);
    c().Image1MouseUp(Qt::LeftButton, Qt::NoModifier, 330, 220);
    EXPECT_EQ(TfrmDrawMesh_GDI::ImgMin(), before);
    EXPECT_FALSE(TfrmDrawMesh_GDI::SkipNextPan());
    c().Image1MouseDown(Qt::LeftButton, Qt::NoModifier, 300, 200);
    c().Image1MouseUp(Qt::LeftButton, Qt::NoModifier, 330, 220);
    EXPECT_EQ(TfrmDrawMesh_GDI::ImgMin(), (TExtPoint{before.X + 30, before.Y + 20}));
}

TEST_F(ControllerCases, ZoomClicksEndInTheToolBarsZoomStep)
{
    std::vector<double> steps;
    // The callback replaces the real zoom step, so the clicks record their factors without
    // redrawing at a new scale.
    c().ZoomStep = [&](double f) { steps.push_back(f); };
    host->ToolButton193->click();
    press(QPoint(300, 200), Qt::LeftButton, true);
    host->ToolButton194->click();
    press(QPoint(300, 200), Qt::LeftButton, true);
    EXPECT_EQ(steps, (std::vector<double>{1.2, 0.8}));
    EXPECT_EQ(c().Renderer->ZoomCentre, (TExtPoint{300, 200}));
}

TEST_F(ControllerCases, AnnotationLayersFollowZoomPanAndAStoredFitScale)
{
    // The layers are attached after the drawing in SetUp, so the records begin with the next
    // redraw.
    RecordingLayers layers;
    c().AllLayers = &layers;
    // A negative scale stands for none stored, so the redraw stores that of the fitted view, 200.
    // The layers get it as 2.0, a hundredth of that, and a rescale factor of 1 because nothing was
    // zoomed.
    project->SurEdit->HorzScale = -1;
    c().RedrawAll();
    EXPECT_DOUBLE_EQ(project->SurEdit->HorzScale, 200);
    ASSERT_EQ(layers.rescales.size(), 1u);
    EXPECT_DOUBLE_EQ(layers.rescales[0], 1.0);
    EXPECT_DOUBLE_EQ(layers.scales.back(), 2.0);

    host->ToolButton195->click();
    c().Image1MouseDown(Qt::LeftButton, Qt::NoModifier, 300, 300);
    // Dragging up by a tenth of the height zooms by about 1.2. The height is divided as an
    // integer, so the factor may be slightly off and the stored scale is checked against the
    // recorded factor instead.
    c().Image1MouseUp(Qt::LeftButton, Qt::NoModifier, 300, 300 - host->Image1->height() / 10);
    const double f = layers.rescales.back();
    EXPECT_NEAR(f, 1.2, 0.01);
    EXPECT_NEAR(project->SurEdit->HorzScale, 200 * f, 1e-9);
    c().RedrawAll();   // a plain redraw rescales nothing again
    EXPECT_DOUBLE_EQ(layers.rescales.back(), 1.0);

    host->ToolButton196->click();
    c().Image1MouseDown(Qt::LeftButton, Qt::NoModifier, 100, 100);
    c().Image1MouseUp(Qt::LeftButton, Qt::NoModifier, 130, 90);
    ASSERT_EQ(layers.moves.size(), 1u);
    EXPECT_EQ(layers.moves[0].second, (TExtPoint{130, 90}));
    // The layers are local to this test and the controller outlives them, so the pointer is
    // cleared before they go.
    c().AllLayers = nullptr;
}

TEST_F(ControllerCases, PlanViewBeforeAnyMouseMoveDoesNotRefit)
{
    // A rectangle unlike the fitted one shows whether ShowPlan refits. It is kept until the mouse
    // has moved over the plan once, and after that ShowPlan goes back to the fit.
    TfrmDrawMesh_GDI::SetImgRect({100, 50}, {300, 250});
    host->ShowPlan();
    EXPECT_EQ(TfrmDrawMesh_GDI::ImgMin(), (TExtPoint{100, 50}));
    c().Image1MouseMove(Qt::NoButton, Qt::NoModifier, 10, 10);
    host->ShowPlan();
    EXPECT_NE(TfrmDrawMesh_GDI::ImgMin(), (TExtPoint{100, 50}));
    EXPECT_EQ(TfrmDrawMesh_GDI::ImgMin(), TfrmDrawMesh_GDI::FitMin());
}

TEST_F(ControllerCases, PointPicksPlaceAtMostSixMarkers)
{
    int picks = 0;
    c().OnPointPick = [&](QObject*, int, int) { ++picks; };
    c().SetMode(10);
    // Seven presses for six places: the last one neither adds a marker nor raises the callback.
    for (int k = 0; k < 7; ++k)
        press(QPoint(100 + 10 * k, 100), Qt::LeftButton, true);
    EXPECT_EQ(picks, 6);
    EXPECT_EQ(c().MarkerCount, 6);
    EXPECT_FALSE(host->imgBackImg3->isHidden());
    // Leaving the pick mode takes the markers away and sets their count back to zero.
    c().SetMode(0);
    EXPECT_EQ(c().MarkerCount, 0);
    EXPECT_TRUE(host->imgBackImg3->isHidden());
}

TEST_F(ControllerCases, BackgroundModesChangeTheCurrentImage)
{
    project->BackImageList.push_back(TBackImageEntry{"a.jpg", std::make_unique<TRSurEdit>()});
    // The list entry owns the picture, so this reference stays good while the entry is in the
    // list.
    TRSurEdit& image = *project->BackImageList.front().Image;
    c().SetMode(12);
    press(QPoint(100, 100), Qt::LeftButton, true);
    EXPECT_DOUBLE_EQ(image.Scale, kMinBackImageScale);   // a picture keeps at least 1 %
    c().SetMode(14);
    c().Image1MouseDown(Qt::LeftButton, Qt::NoModifier, 100, 100);
    c().Image1MouseUp(Qt::LeftButton, Qt::NoModifier, 110, 120);
    // The drag of 10 right and 20 down is stored as 13 and -26, which is 1.3 per pixel with the
    // vertical sign reversed.
    EXPECT_EQ(image.OffsetX, 13);
    EXPECT_EQ(image.OffsetY, -26);
    project->SurEdit->RotBaseX = 100;
    project->SurEdit->RotBaseY = 100;
    c().SetMode(15);
    // Seen from the base point at 100, 100 the drag goes from the right to straight below, a
    // quarter turn. The sign is left open.
    c().Image1MouseDown(Qt::LeftButton, Qt::NoModifier, 200, 100);
    c().Image1MouseUp(Qt::LeftButton, Qt::NoModifier, 100, 200);
    EXPECT_NEAR(std::abs(image.Rotation), 90, 1e-9);
    // The click and the two drags report one edit each.
    EXPECT_EQ(edited, 3);
}

} // namespace
