/*
 * Checks the window that shows the plan picture as if seen at a slant, with marker lines for
 * sections laid over it. Each picture test writes its own small bitmap into the temporary program
 * folder before the window loads it, so the expected pixels and sizes can be worked out by hand.
 * The marker test also sets a simple plan transform on the project, which turns grid nodes into
 * picture points. The rotation test queues its dialog answers before the click that opens the
 * dialog.
 */
#include "EditorFixture.h"

#include "ImageSurface.h"
#include "PlanTransform.h"
#include "TMarkerLine.h"
#include "TRCalcData.h"
#include "TRMeshData.h"
#include "TfrmOverView.h"
#include "TfrmRotSet.h"

#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

#include <cmath>

namespace {

// The plan at a tenth of its metres vertically, metres across: the fixture's reach of
// 50 x 300 m lands on 50 x 30 pixels.
class TenthPlan : public PlanTransform {
public:
    QPoint CsvPtToImgPt(double x, double y) const override { return QPoint(int(x), int(y / 10)); }
    // Undoes the mapping only to within 10 m, since the division above cuts fractions: y = 305
    // becomes pixel 30 and comes back as 300.
    QPointF ImgPtToCsvPt(int x, int y) const override { return QPointF(x, y * 10.0); }
    void ResetZoomAndRedraw() override {}
};

class OverView : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        view.Project = project.get();
        view.RotSet = &rotSet;
        project->OverViewRotation = 0;
    }
    void TearDown() override
    {
        // Cleared first, so the project no longer refers to the fixture's transform while the base
        // class destroys it.
        project->PlanView = nullptr;
        EditorTest::TearDown();
    }
    void WritePicture(const QImage& image)
    {
        ASSERT_TRUE(image.save(Work("meshplots.bmp"), "BMP"));
    }

    TfrmOverView view;
    TfrmRotSet rotSet;
    // Hides the base fixture's call recorder of the same name; in these tests `plan` means the
    // transform.
    TenthPlan plan;
};

TEST_F(OverView, ThePictureIsSquashedToItsBottomHalfAndLightened)
{
    QImage picture(4, 4, QImage::Format_RGB888);
    picture.fill(QColor(10, 20, 30));
    // Every second row is kept, so row 2 lands on row 2 + 2 / 2 = 3. Lightening adds 100 to each
    // channel: 155 just reaches 255, while 156 shows that the sum stops at 255 instead of
    // wrapping.
    for (int x = 0; x < 4; ++x)
        picture.setPixelColor(x, 2, QColor(155, 0, 156));
    WritePicture(picture);
    ASSERT_TRUE(view.LoadPicture());
    EXPECT_EQ(view.PictureWidth, 4);
    EXPECT_EQ(view.PictureHeight, 4);
    EXPECT_EQ(view.PictureTop, 2);
    EXPECT_EQ(view.Image1->image().size(), QSize(4, 4));
    const QImage& shown = view.Image1->image();
    EXPECT_EQ(shown.pixelColor(1, 2), QColor(10, 20, 30));     // row 0 as it was
    EXPECT_EQ(shown.pixelColor(1, 3), QColor(255, 100, 255));  // row 2, lightened
    EXPECT_EQ(shown.pixelColor(1, 0), QColor(Qt::white));
}

TEST_F(OverView, AMissingPictureGivesOneMessageNamingIt)
{
    EXPECT_FALSE(view.LoadPicture());
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_TRUE(messages->asked[0].text.contains(Work("meshplots.bmp")));
}

TEST_F(OverView, MarkersLieOnTheirRowsAndFollowTheScrollBars)
{
    LoadFourSections();
    project->PlanView = &plan;
    project->SurEdit->CurSection = 2;
    QImage picture(60, 40, QImage::Format_RGB888);
    picture.fill(Qt::gray);
    WritePicture(picture);
    ASSERT_TRUE(view.LoadPicture());
    view.ResetScale();
    view.ShowSection(2, 0);
    view.ShowSection(3, 1);
    // ShowSection counts sections from 1 and GridRowOfSection from 0, so section 2 there is index
    // 1 here.
    const int nj = project->CalcData->NJ, row = project->GridRowOfSection(1);
    // Nodes are stored row by row, nj to a row; the marker runs from the first node of the row to
    // its last.
    const QPoint a = project->NodeToImagePoint(nj * row);
    const QPoint b = project->NodeToImagePoint(nj * row + nj - 1);
    const QPoint origin = view.Image1->pos();
    // Plan y grows upwards and the picture is halved in height: with height 40 and top 20, y = 10
    // lands on (40 - 10) / 2 + 20 = 35, before the image's own offset is added.
    auto placed = [&](QPoint p) {
        return QPoint(p.x() + origin.x(), (view.PictureHeight - p.y()) / 2 + view.PictureTop +
                                              origin.y());
    };
    EXPECT_EQ(QPoint(view.Line1->X1(), view.Line1->Y1()), placed(a));
    EXPECT_EQ(QPoint(view.Line1->X2(), view.Line1->Y2()), placed(b));
    EXPECT_FALSE(view.Line1->isHidden());
    EXPECT_FALSE(view.Line2->isHidden());

    // Section number 0 stands for no section and hides the marker in that slot.
    view.ShowSection(0, 1);
    EXPECT_TRUE(view.Line2->isHidden());
    view.ShowSection(2, 3);   // no such slot: nothing

    const QPoint insetBefore = view.Image2->pos();
    const int x1 = view.Line1->X1(), y1 = view.Line1->Y1();
    // A scroll bar clamps its value to its range, so room is made for the value 10 set below.
    view.HorzScrollBar->setMaximum(100);
    view.VertScrollBar->setMaximum(100);
    view.show();
    view.HorzScrollBar->setValue(10);
    view.VertScrollBar->setValue(10);
    // Markers, inset and picture must all move by the same amount against the bars, or the lines
    // would drift off their rows.
    EXPECT_EQ(view.Line1->X1(), x1 - 10);
    EXPECT_EQ(view.Line1->Y1(), y1 - 10);
    EXPECT_EQ(view.Image2->pos(), insetBefore - QPoint(10, 10));
    EXPECT_EQ(view.Image1->pos(), origin - QPoint(10, 10));
}

TEST_F(OverView, TheMarkerLineSizesItselfAroundTheLine)
{
    TMarkerLine line(&view);
    line.SetPen(QPen(Qt::red, 3));
    // The ends are given right to left, so the box must use the smaller x. With a margin of 3, the
    // pen width, it starts at (10 - 3, 10 - 3) and measures 30 + 6 by 20 + 6.
    line.SetLocate({40, 10}, {10, 30});
    EXPECT_EQ(line.geometry(), QRect(7, 7, 36, 26));
}

TEST_F(OverView, TheRotationDialogSetsTheAngleOrChangesNothing)
{
    QImage picture(8, 8, QImage::Format_RGB888);
    picture.fill(Qt::gray);
    WritePicture(picture);
    project->OverViewRotation = 30.7;
    int seen = 0;
    // The dialog opens on the whole degrees, 30, and rejecting it must leave the stored 30.7 with
    // its fraction.
    messages->answerDialog([&](QDialog& d) {
        seen = static_cast<TfrmRotSet&>(d).UpDown1->value();
        return int(QDialog::Rejected);
    });
    view.N1Click();
    EXPECT_EQ(seen, 30);
    EXPECT_EQ(project->OverViewRotation, 30.7);
    messages->answerDialog([&](QDialog& d) {
        auto& dialog = static_cast<TfrmRotSet&>(d);
        dialog.UpDown1->setValue(-45);
        dialog.Button1->click();
        return d.result();
    });
    view.N1Click();
    // Accepting also rebuilds the picture: 8 * 1.414 = 11.3 is cut to 11 and halved to 5, so its
    // top lies 5 pixels above the image's bottom edge.
    EXPECT_EQ(project->OverViewRotation, -45.0);
    // Turned by 45 degrees the square picture is about 1.41 times as wide.
    EXPECT_EQ(view.PictureTop, view.Image1->height() - int(8 * std::sqrt(2.0)) / 2);
    GrabWidget(&rotSet, "TfrmRotSet-fixture.png");
}

}  // namespace
