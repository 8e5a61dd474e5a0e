/*
 * Checks a profile view and a scale dialog through their widgets and public fields. Axis fitting
 * is a table of cases run on a view that has no project. The drawing tests load four sections,
 * choose a line through the project's SurEdit and then read the pixels of the painted image. The
 * dialog test fills the boxes, clicks the button and reads the recorded messages.
 */
#include "EditorFixture.h"

#include "ImageSurface.h"
#include "LangText.h"
#include "TRCalcData.h"
#include "TRMeshData.h"
#include "TfrmLengView.h"
#include "TfrmScaleSet.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

struct AxisCase {
    const char* name;
    double zMin, zMax;
    double axisMin, axisMax, tick;
};

class ProfileAxis : public ::testing::TestWithParam<AxisCase> {};

// The exact values pin the rounding, and the last two checks hold the rule behind it: the axis
// cuts off no elevation. For -5.3 to -1.2 the axis runs from -10 to -1, a span of 9 in five ticks
// of 1.8.
TEST_P(ProfileAxis, FitsTheElevationsToRoundValuesHoldingThem)
{
    const AxisCase& c = GetParam();
    TfrmLengView view;
    view.FitAxis(c.zMin, c.zMax);
    EXPECT_DOUBLE_EQ(view.AxisMin, c.axisMin);
    EXPECT_DOUBLE_EQ(view.AxisMax, c.axisMax);
    EXPECT_DOUBLE_EQ(view.TickStep, c.tick);
    EXPECT_LE(view.AxisMin, c.zMin);
    EXPECT_GE(view.AxisMax, c.zMax);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileAxis,
    ::testing::Values(AxisCase{"TensAboveZero", 3.2, 47.3, -20, 50, 10},
                      AxisCase{"HundredsAboveZero", 80.2, 120.5, 0, 200, 40},
                      AxisCase{"AllBelowZero", -5.3, -1.2, -10, -1, 1.8},
                      AxisCase{"MaximumBelowATenth", 0.01, 0.05, 0, 0.05, 0.01},
                      AxisCase{"AcrossZero", -3.0, 7.0, -3, 10, 2}),
    [](const ::testing::TestParamInfo<AxisCase>& info) { return info.param.name; });

// Non-white pixels of an image, as a bounding box.
QRect Drawn(const QImage& image)
{
    // A default QRect is null and uniting it gives the other rectangle, so the first non-white
    // pixel sets the box and an all-white image leaves it empty.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                box |= QRect(x, y, 1, 1);
    return box;
}

using ProfileView = EditorTest;

TEST_F(ProfileView, WithoutALineOnlyTheMessageIsDrawn)
{
    LoadFourSections();
    TfrmLengView view;
    view.Project = project.get();
    project->SurEdit->CurLine = 0;
    view.ResetScale();
    view.Redraw();
    const QRect box = Drawn(view.Image1->image());
    // An empty language entry would draw nothing, so this stops the test before the pixel checks
    // can mislead.
    ASSERT_FALSE(GetLangText("LengView", "str1").isEmpty());
    EXPECT_FALSE(box.isEmpty());
    // The text's top left corner is at (50, 50); its edge pixels may blend one pixel out.
    EXPECT_GE(box.left(), 48);
    EXPECT_GE(box.top(), 48);
    EXPECT_LT(box.bottom(), 50 + 40);
}

TEST_F(ProfileView, AnAllNegativeBedIsDrawn)
{
    LoadFourSections();
    for (TRCalcDataUnit& u : project->CalcData->Nodes)
        u.Z -= 11.5;   // 10 .. 4 becomes -1.5 .. -7.5
    project->SurEdit->CurLine = 2;
    TfrmLengView view;
    view.Project = project.get();
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_LE(view.AxisMin, -7.5);
    EXPECT_GE(view.AxisMax, -1.5);
    EXPECT_GT(view.TickStep, 0);
    // The last section's stick stands from the axis up to its bed.
    const QImage& image = view.Image1->image();
    const int w = image.width(), h = image.height();
    const double reach = project->MeshData->GetItem(3)->Distance -
                         project->MeshData->GetItem(0)->Distance;
    // The reach in pixels starts a sixth of the width from the left edge; the column read lies 50
    // pixels left of that position.
    const int x = int(reach * view.XScale + w / 6.0) - 50;
    int dark = 0;
    // Only pure black counts, in the middle two thirds of the height. More than ten pixels are
    // asked for so that one thin line crossing the column does not pass for a stick.
    for (int y = h / 6; y <= 5 * h / 6; ++y)
        dark += (image.pixel(x, y) & 0xFFFFFF) == 0;
    EXPECT_GT(dark, 10);
    GrabWidget(&view, "TfrmLengView-fixture.png");
}

TEST_F(ProfileView, TheScaleDialogRefusesMoreThanElevenIntervals)
{
    TfrmScaleSet dialog;
    // From 0 to 10 a step of 0.5 makes 20 intervals, which is refused with one warning while the
    // dialog stays open. The step of 1 set later makes 10 and is accepted without a further
    // message.
    dialog.Edit1->setText("10");
    dialog.Edit2->setText("0");
    dialog.Edit3->setText("0.5");
    dialog.show();
    dialog.Button1->click();
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_EQ(messages->asked[0].text, GetLangText("ScaleSet", "str1"));
    EXPECT_EQ(messages->asked[0].caption, GetLangText("ScaleSet", "str2"));
    EXPECT_EQ(messages->asked[0].type, MsgType::Warning);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
    dialog.Edit3->setText("1");
    dialog.Button1->click();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(messages->asked.size(), 1u);
    // The boxes take the number keys only.
    QTest::keyClicks(dialog.Edit3, "x2");
    // The box held 1: the x is dropped and the 2 is appended.
    EXPECT_EQ(dialog.Edit3->text(), "12");
}

}  // namespace
