/*
 * Covers background pictures from their placement on the plan to the dialogs that fit, order and
 * adjust them. The first tests call DrawBackImage on a blank layer, where the edges follow from
 * the plan rectangle by arithmetic. The later ones open the sample project, put map.png into its
 * data folder and call the handlers of the plan and the dialogs directly. What these share is the
 * project's BackImageList, so the tests check that list together with the boxes, the messages and
 * the files on disk.
 */
#include "BackImageDrawing.h"
#include "PlanViewFixture.h"
#include "TfrmAutoAjust.h"
#include "TfrmBImgOrder.h"
#include "TfrmBImgPar.h"

#include "ImageSurface.h"
#include "TRProject.h"
#include "TRSurEdit.h"
#include "TextFile.h"
#include "TfrmSectionEdit.h"
#include "UpDown.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QImage solid(int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// One picture drawn alone on a white 600 x 400 layer with the plan rectangle below.
struct Drawn {
    QImage layer;
    BackImageResult result;
};

// Draws the picture on white and returns both the layer and the result. The fractions of the
// rectangle make rounding and truncation differ: 20.6 rounds to 21 but is cut to 20. The image is
// not const because drawing stores SizeX and SizeY in it.
Drawn drawOne(TRSurEdit& image, const QImage& picture)
{
    Drawn d{solid(600, 400, Qt::white), BackImageResult::Skipped};
    QPainter painter(&d.layer);
    d.result = DrawBackImage(&painter, image, picture, {10.4L, 20.6L}, {410, 320.3L});
    return d;
}

// Makes the image visible with a scale in percent, a rotation in degrees and the offsets (7, 9),
// and returns it so that a test can change one more field in the same expression.
TRSurEdit& shown(TRSurEdit& image, double scale, double rotation)
{
    image.Visible = 1;
    image.Scale = scale;
    image.HorzScale = 100;
    image.Rotation = rotation;
    image.OffsetX = 7;
    image.OffsetY = 9;
    return image;
}

TEST(BackImagePlacement, AnUnscaledPictureStandsOnItsOffsetsFromTheLowerLeftCorner)
{
    TRSurEdit image;
    const Drawn d = drawOne(shown(image, 100, 0), solid(100, 50, Qt::red));
    ASSERT_EQ(d.result, BackImageResult::Drawn);
    // Left at Round(Lx) + OffsetX, bottom at Round(Ly) + Trunc(Hy - Ly) - OffsetY.
    EXPECT_EQ(InkBox(d.layer), QRect(QPoint(10 + 7, 21 + 299 - 9 - 50), QSize(100, 50)));
    EXPECT_EQ(image.SizeX, 100);
    EXPECT_EQ(image.SizeY, 50);
}

TEST(BackImagePlacement, AQuarterTurnSwapsTheBoxAboutTheSameCentre)
{
    TRSurEdit image;
    const Drawn d = drawOne(shown(image, 100, 90), solid(100, 50, Qt::red));
    // The stored size is that of the box around the turned picture, not of the picture itself.
    EXPECT_EQ(image.SizeX, 50);
    EXPECT_EQ(image.SizeY, 100);
    const QRect ink = InkBox(d.layer);
    // Sampling the turned picture may lose one edge column.
    EXPECT_NEAR(ink.width(), 50, 1);
    EXPECT_NEAR(ink.height(), 100, 1);
    // Without the turn the box starts at (17, 261), which puts its centre at (67, 286).
    const QPoint unturnedCentre(17 + 50, 261 + 25);
    EXPECT_LE((ink.center() - unturnedCentre).manhattanLength(), 2);
}

TEST(BackImagePlacement, ContrastBrightensOrDarkensEveryByte)
{
    TRSurEdit image;
    // Each byte is 2, and 2 - 5 must stop at 0 instead of wrapping round to a bright value.
    shown(image, 100, 0).Contrast = -5;
    const Drawn d = drawOne(image, solid(10, 10, QColor(2, 2, 2)));
    // The picture covers x = 17 to 26 and y = 301 to 310, so this pixel lies within it.
    EXPECT_EQ(d.layer.pixel(20, 305), qRgb(0, 0, 0));
}

TEST(BackImagePlacement, PicturesPastTheLimitsAreNotDrawn)
{
    struct Case {
        const char* what;
        double scale;
        int size;
        int visible;
        BackImageResult expected;
    };
    // The percentage limit includes 600. At 601 % the small picture would be only about 60 pixels
    // wide, so the percentage alone refuses it; 500 % of 3000 gives 15000 pixels a side, which the
    // pixel cap refuses.
    const Case cases[] = {
        {"600 % draws", 600, 10, 1, BackImageResult::Drawn},
        {"601 % does not", 601, 10, 1, BackImageResult::TooLarge},
        {"5000 % does not", 5000, 100, 1, BackImageResult::TooLarge},
        {"a large picture within 600 % but past the pixel cap", 500, 3000, 1,
         BackImageResult::TooLarge},
        {"hidden", 100, 10, 0, BackImageResult::Skipped},
    };
    for (const Case& c : cases) {
        TRSurEdit image;
        shown(image, c.scale, 0).Visible = c.visible;
        EXPECT_EQ(drawOne(image, solid(c.size, c.size, Qt::blue)).result, c.expected) << c.what;
    }
}

// The plan of the sample with a background picture in its data folder.
class BackgroundOnThePlan : public PlanViewFixture {
protected:
    void SetUp() override
    {
        PlanViewFixture::SetUp();
        ASSERT_TRUE(openSample());
        showPlan();
        // A green that can be counted on the plan to tell whether the picture was drawn.
        ASSERT_TRUE(solid(120, 80, QColor(40, 160, 60)).save(data("map.png")));
        addImage("map.png", 100);
    }

    TRSurEdit& addImage(const QString& name, double scale)
    {
        auto image = std::make_unique<TRSurEdit>();
        image->Visible = 1;
        image->Scale = scale;
        image->FileName = name;
        // Taken before the pointer moves into the list. The image itself stays where it is, so the
        // returned reference holds as long as its entry exists, even when the list grows.
        TRSurEdit& raw = *image;
        project->BackImageList.push_back(TBackImageEntry{name, std::move(image)});
        return raw;
    }

    TfrmSectionEdit& plan() { return host->controller(); }
};

TEST_F(BackgroundOnThePlan, TheSizeWarningComesOnceUntilAPictureFitsAgain)
{
    project->SurEdit->HorzScale = 100;
    TRSurEdit& image = *project->BackImageList.front().Image;
    plan().DrawBackImages();
    EXPECT_GT(CountColour(host->Image1->image(), qRgb(40, 160, 60)), 1000);
    grab("planview-background.png");
    image.Scale = 5000;
    const std::size_t before = messages->asked.size();
    plan().DrawBackImages();
    plan().DrawBackImages();
    // Two draws with the picture too large give one message.
    EXPECT_EQ(messages->asked.size(), before + 1);
    EXPECT_EQ(CountColour(host->Image1->image(), qRgb(40, 160, 60)), 0);
    image.Scale = 100;
    // A draw that fits makes the warning due again, so the next oversized draw brings the second
    // message.
    plan().DrawBackImages();
    image.Scale = 5000;
    plan().DrawBackImages();
    EXPECT_EQ(messages->asked.size(), before + 2);
}

TEST_F(BackgroundOnThePlan, AListNamingAFileOutsideTheDataFolderIsRefusedRowByRow)
{
    // The project writes the list first, which gives a row in the right format to build the other
    // rows from.
    ASSERT_TRUE(project->SaveBackImages(data("BackImage.csv")));
    QStringList lines;
    ASSERT_TRUE(readTextLines(data("BackImage.csv"), lines));
    ASSERT_EQ(lines.size(), 1);
    // The new rows differ from the good one in the file name alone: one climbs out with ../ and
    // the other is an absolute path.
    const QString outside = QString(lines[0]).replace("map.png", "../outside.jpg");
    const QString absolute = QString(lines[0]).replace("map.png", "/tmp/abs.jpg");
    ASSERT_TRUE(writeTextLinesCrLf(data("BackImage.csv"), {lines[0], outside, absolute}));
    // Emptied so that the single entry found below comes from the file and not from the set-up.
    project->BackImageList.clear();
    ASSERT_TRUE(project->ReadBackImages(data("BackImage.csv")));
    ASSERT_EQ(project->BackImageList.size(), 1u);
    EXPECT_EQ(project->BackImageList.front().Name, "map.png");
    ASSERT_FALSE(messages->asked.empty());
    EXPECT_TRUE(messages->asked.back().text.contains("../outside.jpg"));
    // Deleting never reaches out of the data folder or through a link.
    ASSERT_TRUE(solid(4, 4, Qt::red).save(root.filePath("outside.jpg")));
    EXPECT_FALSE(project->DeleteDataFile("../outside.jpg"));
    // The link itself lies inside the data folder and has a plain name; it is refused for being a
    // link, and its target must survive.
    ASSERT_TRUE(QFile::link(root.filePath("outside.jpg"), data("link.jpg")));
    EXPECT_FALSE(project->DeleteDataFile("link.jpg"));
    EXPECT_TRUE(QFile::exists(root.filePath("outside.jpg")));
    // An ordinary file in the folder does go, so the refusals above do not come from a function
    // that always fails.
    EXPECT_TRUE(project->DeleteDataFile("map.png"));
    EXPECT_FALSE(QFile::exists(data("map.png")));
}

TEST_F(BackgroundOnThePlan, TheFitTakesScaleOffsetsAndRotationFromTwoPairsOfPoints)
{
    struct Case {
        const char* what;
        QPoint p1, p2, q1, q2;
        double scale;
        int offsetX, offsetY;
        double rotation;
    };
    // The points p lie on the plan and q in the picture. 100 plan pixels over 50 picture pixels
    // give 200 %, and the offset is 100 - 10 x 2 = 80. Going right to left it is 200 - 60 x 2 = 80
    // again, so the order of the points must not matter.
    const Case cases[] = {
        {"left to right", {100, 100}, {200, 100}, {10, 10}, {60, 10}, 200, 80, 80, 0},
        {"right to left", {200, 100}, {100, 100}, {60, 10}, {10, 10}, 200, 80, 80, 0},
    };
    TfrmAutoAjust fit;
    for (const Case& c : cases) {
        // Both cases use the same dialog, so each begins anew with the button disabled until its
        // points are in.
        fit.FormShow();
        bool ended = false;
        fit.OnAjustEnd = [&](QObject*) { ended = true; };
        fit.SetGridPoint(0, c.p1);
        fit.SetGridPoint(1, c.p2);
        // Points 1 and 2 carry the same position on either side, and the button stays disabled
        // until picture point 2 is set.
        fit.SetGridPoint(2, c.p2);
        fit.SetPicturePoint(0, c.q1);
        fit.SetPicturePoint(1, c.q2);
        EXPECT_FALSE(fit.Button1->isEnabled());
        fit.SetPicturePoint(2, c.q2);
        EXPECT_TRUE(fit.Button1->isEnabled());
        fit.Button1Click();
        EXPECT_TRUE(ended);
        ASSERT_EQ(fit.Result, QDialog::Accepted);
        // The dialog gives lengths, points and angles; scale and offsets are worked out from them
        // here.
        const double scale = 100 * fit.P1P2 / fit.Q1Q2;
        const QPointF p1 = fit.P[0], q1 = fit.Q[0];
        EXPECT_DOUBLE_EQ(scale, c.scale) << c.what;
        EXPECT_EQ(int(std::trunc(p1.x() - q1.x() * scale / 100)), c.offsetX) << c.what;
        EXPECT_EQ(int(std::trunc(p1.y() - q1.y() * scale / 100)), c.offsetY) << c.what;
        EXPECT_DOUBLE_EQ(fit.aP - fit.aQ, c.rotation) << c.what;
    }
    fit.BitBtn1Click();
    EXPECT_FALSE(fit.Button1->isEnabled());
    EXPECT_EQ(fit.Edits[0]->text(), "0");
    GrabScreenOf(fit, "TfrmAutoAjust.png");
}

TEST_F(BackgroundOnThePlan, TheOrderDialogMovesShowsAndRemovesPictures)
{
    ASSERT_TRUE(solid(40, 40, Qt::blue).save(data("aerial.png")));
    addImage("aerial.png", 100);
    TfrmBImgOrder order;
    order.Project = project.get();
    int redraws = 0;
    order.Redraw = [&] { ++redraws; };
    order.show();
    ASSERT_EQ(order.CheckListBox1->count(), 2);
    order.CheckListBox1->setCurrentRow(0);
    order.Button2Click();
    EXPECT_EQ(project->BackImageList.front().Name, "map.png") << "up on the first item";
    EXPECT_EQ(redraws, 0);
    // Moves the selected map.png down one place; the selection moves with it to row 1, and row 0
    // is then aerial.png.
    order.Button3Click();
    EXPECT_EQ(project->BackImageList.front().Name, "aerial.png");
    EXPECT_EQ(order.CheckListBox1->currentRow(), 1);
    order.CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(project->BackImageList.front().Image->Visible, 0);
    EXPECT_FALSE(order.CheckBox1->isChecked());
    GrabScreenOf(order, "TfrmBImgOrder.png");

    // Moved away from 100 so that the reset by Button6Click can be seen.
    project->SurEdit->Scale = 250;
    // The answer has to be ready before the click, as the question comes up while Button6Click
    // runs.
    messages->answer(MsgResult::Yes);
    order.Button6Click();
    EXPECT_TRUE(project->BackImageList.empty());
    EXPECT_FALSE(QFile::exists(data("map.png")));
    EXPECT_FALSE(QFile::exists(data("aerial.png")));
    // The list file is rewritten without rows rather than deleted.
    EXPECT_EQ(QFileInfo(data("BackImage.csv")).size(), 0);
    EXPECT_EQ(project->SurEdit->Scale, 100.0);
    EXPECT_EQ(order.CheckListBox1->count(), 0);
}

TEST_F(BackgroundOnThePlan, ThePositionDialogStoresDefaultsAndStepsItsBoxes)
{
    TfrmBImgPar par;
    par.Project = project.get();
    int redraws = 0;
    par.DrawBackImages = [&] { ++redraws; };
    par.show();
    TRSurEdit& image = *project->BackImageList.front().Image;
    EXPECT_EQ(par.Edit3->text(), "100.0");
    // An emptied box falls back to 100, in the image as well as in the box.
    par.Edit3->clear();
    par.EditExit(3);
    EXPECT_EQ(image.Scale, 100.0);
    EXPECT_EQ(par.Edit3->text(), "100.0");
    par.Edit4->setText("12.5");
    // One step is 0.1, and the new value goes to both the box and the image.
    par.UpDownChanging(4, +1);
    EXPECT_EQ(par.Edit4->text(), "12.6");
    EXPECT_DOUBLE_EQ(image.Rotation, 12.6);
    // A lone minus sign is no number, so the step leaves 0 in the box.
    par.Edit4->setText("-");
    par.UpDownChanging(4, +1);
    EXPECT_EQ(par.Edit4->text(), "0");
    par.Edit3->setText("0.2");
    par.EditExit(3);
    EXPECT_EQ(image.Scale, kMinBackImageScale) << "never below 1 %";
    // Two box exits and two steps account for at least four redraws; showing the dialog may add
    // more.
    EXPECT_GE(redraws, 4);
    GrabScreenOf(par, "TfrmBImgPar.png");
}

}  // namespace
