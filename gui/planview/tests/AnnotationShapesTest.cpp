/*
 * Exercises the geometry, drawing and hit tests of the annotation shapes. The layer set gets a
 * TwoMetreView as its mapping between pixels and world, simple enough to work out the expected
 * numbers by hand. Tests set the points of a shape directly, call one operation and compare
 * points, or paint the shape alone with drawn and measure the pixels that are not white.
 */
#include "Layers.h"
#include "PlanViewFixture.h"
#include "ShapeHitTests.h"
#include "Shapes.h"
#include "SymbolPictures.h"

#include "ImageSurface.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// A plan of 2 m to the pixel, y upward, offset by (1000, 5000) m.
class TwoMetreView : public ShapeView {
public:
    // Pixel (20, 50) is world (1040, 4900): y is subtracted because screen rows count downward.
    TExtPoint ScreenToWorld(const TExtPoint& p) const override
    {
        return {1000 + 2 * p.X, 5000 - 2 * p.Y};
    }
    // Rounds to the nearest pixel, while ScreenPoint cuts the fraction off: X = 1003 lies at 1.5
    // and gives 2 here but 1 there.
    QPoint WorldToScreen(const TExtPoint& w) const override
    {
        return QPoint(int(std::nearbyint(double(w.X - 1000) / 2)),
                      int(std::nearbyint(double(5000 - w.Y) / 2)));
    }
    QPoint ScreenPoint(const TExtPoint& w) const override
    {
        return QPoint(int(double(w.X - 1000) / 2), int(double(5000 - w.Y) / 2));
    }
};

// Distance from the point to the farthest pixel that is not white.
double FarthestInk(const QImage& image, const QPointF& from)
{
    // An all-white image leaves this at 0, so callers must check separately that something was
    // drawn.
    double farthest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                farthest = std::max(farthest, std::hypot(x - from.x(), y - from.y()));
    return farthest;
}

// The layer set keeps using the surface and the view handed to it, so both are declared before it
// and outlive it.
class AnnotationShapes : public ::testing::Test {
protected:

    void SetUp() override
    {
        image.setImageSize(400, 400);
    }

    // Draws one shape alone on a white image and returns the image.
    QImage drawn(TShapes& shape)
    {
        image.fill(Qt::white);
        QPainter painter(&image.image());
        painter.setBrush(Qt::white);
        shape.Draw(painter);
        painter.end();
        // Returns a copy. QImage shares its pixels until one side is written to, so drawing the
        // next shape leaves earlier results as they are.
        return image.image();
    }

    PlanTestApplication app;   // before the widgets
    ImageSurface image;
    TwoMetreView view;
    TLays lays{&image, &view};
    TLay layer{lays, &image};
};

TEST_F(AnnotationShapes, TheHeadOfAVerticalArrowPointsAlongItsShaft)
{
    struct Case {
        QPoint p1, p2;
        int sign;   // +1: the head lies below its tip's base
    };
    // The tip is P2. With the tip at y = 150 the base of the head lies at 142, and with the tip at
    // y = 50 it lies at 58.
    for (const Case& c : {Case{{100, 50}, {100, 150}, -1}, Case{{100, 150}, {100, 50}, +1}}) {
        TArrow* arrow = layer.Add<TArrow>(1);
        arrow->P1 = c.p1;
        arrow->P2 = c.p2;
        // Drawing works out HeadLeft and HeadRight, so it has to come before they are read.
        drawn(*arrow);
        EXPECT_EQ(arrow->HeadLeft.y(), arrow->HeadRight.y());
        EXPECT_EQ(arrow->HeadLeft.y() - c.p2.y(), c.sign * 8) << "head base 9 cos 30 deg behind";
        // The exact width would be 2 x 9 sin 30 deg = 9; in whole pixels the corners end up 8
        // apart.
        EXPECT_EQ(std::abs(arrow->HeadLeft.x() - arrow->HeadRight.x()), 8);
        arrow->Release();
    }
}

TEST_F(AnnotationShapes, RescaleRoundsTheFontSizeAndPlacesTheTextFromItsWorldPoint)
{
    struct Case {
        double factor;
        int size;
    };
    // 9 x 1.2 = 10.8 becomes 11 and 9 x 0.8 = 7.2 becomes 7, so the size is rounded and not cut
    // off.
    for (const Case& c : {Case{1.0, 9}, Case{1.2, 11}, Case{0.8, 7}}) {
        TContent* text = layer.Add<TContent>(2);
        text->Font.setPointSize(9);
        text->WorldP1 = {1040, 4900};
        text->Rescale(QPoint(0, 0), c.factor);
        EXPECT_EQ(text->Font.pointSize(), c.size) << c.factor;
        // The view maps (1040, 4900) to (40 / 2, 100 / 2) for each factor, as the factor is not
        // part of this view.
        EXPECT_EQ(text->P1, QPoint(20, 50));
        text->Release();
    }
}

TEST_F(AnnotationShapes, APointOnTheOutlineIsNotInside)
{
    const Outline5 box{QPoint(10, 10), QPoint(10, 30), QPoint(40, 30), QPoint(40, 10),
                       QPoint(10, 10)};
    EXPECT_TRUE(PointInPolygon(QPoint(20, 20), box));
    EXPECT_FALSE(PointInPolygon(QPoint(10, 20), box)) << "on an edge";
    EXPECT_FALSE(PointInPolygon(QPoint(40, 30), box)) << "on a vertex";
    EXPECT_FALSE(PointInPolygon(QPoint(50, 20), box));
}

TEST_F(AnnotationShapes, MovesDuringAPanKeepTheWorldPointsAndARescaleBringsThemBack)
{
    TLine* line = layer.Add<TLine>(1);
    line->P1 = QPoint(10, 10);
    line->P2 = QPoint(50, 30);
    // A move by nothing, made to fill the world points from the pixel points just set.
    line->MoveBy(QPoint(0, 0), QPoint(0, 0));
    const TExtPoint w1 = line->WorldP1, w2 = line->WorldP2;
    TPolyRect* poly = layer.Add<TPolyRect>(2);
    poly->Points = {QPoint(5, 5), QPoint(5, 25), QPoint(45, 25), QPoint(45, 5), QPoint(5, 5)};
    poly->UpdateWorldPoints();
    const auto polyWorld = poly->WorldPoints;

    // The pan shifts the pixels by (7, -3), taking P1 from (10, 10) to (17, 7), but leaves the
    // world points alone.
    lays.MoveAll(TExtPoint{0, 0}, TExtPoint{7, -3});
    EXPECT_EQ(line->P1, QPoint(17, 7));
    EXPECT_EQ(line->WorldP1, w1);
    EXPECT_EQ(line->WorldP2, w2);
    EXPECT_EQ(poly->Points[4], poly->Points[0]);
    EXPECT_EQ(poly->WorldPoints, polyWorld);

    // Recomputes the pixels from the world points; as those did not follow the pan, the shapes
    // return to where they began.
    lays.RescaleAll(1.0);
    EXPECT_EQ(line->P1, QPoint(10, 10));
    EXPECT_EQ(line->P2, QPoint(50, 30));
    EXPECT_EQ(poly->Points[2], QPoint(45, 25));

    // An ordinary move follows the pixels.
    line->MoveBy(QPoint(0, 0), QPoint(5, 0));
    // Five pixels at 2 m each make 10 m.
    EXPECT_EQ(line->WorldP1.X, w1.X + 10);
}

TEST_F(AnnotationShapes, ARotatedLineKeepsItsLengthAndAPolygonItsClosingPoint)
{
    TLine* line = layer.Add<TLine>(1);
    line->P1 = QPoint(100, 100);
    line->P2 = QPoint(200, 100);
    // Called once the points are set and before Rotate, which turns the shape from this state.
    line->UpdateRotationState();
    // A quarter turn clockwise on the screen about P1.
    line->Rotate(QPoint(150, 100), QPoint(100, 150));
    // The drag goes from the right of P1 to straight below it, so the offset (100, 0) to P2
    // becomes (0, 100).
    EXPECT_EQ(line->P2, QPoint(100, 200));
    EXPECT_NEAR(std::hypot(line->P2.x() - 100, line->P2.y() - 100), 100, 1);

    TPolyRect* poly = layer.Add<TPolyRect>(2);
    // An outline without height: two corners at (100, 100) and two at (150, 100). The turn keeps
    // the first corner in place and takes (150, 100) to (100, 150).
    poly->Points = {QPoint(100, 100), QPoint(100, 100), QPoint(150, 100), QPoint(150, 100),
                    QPoint(100, 100)};
    poly->UpdateRotationState();
    poly->Rotate(QPoint(150, 100), QPoint(100, 150));
    EXPECT_EQ(poly->Points[4], poly->Points[0]);
    EXPECT_EQ(poly->Points[2], QPoint(100, 150));
}

TEST_F(AnnotationShapes, SymbolsDrawInsideTheirBoxAndAnUnknownNameDrawsNothing)
{
    for (const char* name : {"TREE", "BRIDGE", "DAM", "HOUSE"}) {
        for (int size : {20, 80, 200}) {
            for (double degrees : {0.0, 45.0, 90.0}) {
                TSymbol* symbol = layer.Add<TSymbol>(1);
                symbol->SymbolName = name;
                symbol->P1 = QPoint(100, 100);
                symbol->P2 = QPoint(100 + size, 100 + size);
                symbol->Angle = degrees * std::numbers::pi / 180;
                const QImage picture = drawn(*symbol);
                // P2 is read back after drawing, so the check fits the box the symbol has then. A
                // box of 80 x 80 has a diagonal of about 113.1, which lets ink reach 58.6 pixels
                // from the centre.
                const double diag = std::hypot(symbol->P2.x() - 100, symbol->P2.y() - 100);
                const QPointF centre((100 + symbol->P2.x()) / 2.0, (100 + symbol->P2.y()) / 2.0);
                // Guards the next check, which a blank picture would pass with a distance of 0.
                ASSERT_FALSE(InkBox(picture).isEmpty()) << name << ' ' << size << ' ' << degrees;
                // Turned about its centre, the picture stays within its diagonal's circle.
                EXPECT_LE(FarthestInk(picture, centre), diag / 2 + 2)
                    << name << ' ' << size << ' ' << degrees;
                symbol->Release();
            }
        }
    }
    TSymbol* unknown = layer.Add<TSymbol>(2);
    unknown->SymbolName = "FOO";
    unknown->P1 = QPoint(10, 10);
    unknown->P2 = QPoint(90, 90);
    EXPECT_TRUE(InkBox(drawn(*unknown)).isEmpty());
    EXPECT_TRUE(SymbolPicture("FOO").isNull());
    EXPECT_EQ(SymbolPicture("HOUSE").size(), QSize(339, 374));
}

TEST_F(AnnotationShapes, DrawingALineTwiceInNotXorRestoresThePixels)
{
    image.fill(Qt::white);
    TLine* line = layer.Add<TLine>(1);
    line->P1 = QPoint(10, 10);
    line->P2 = QPoint(90, 60);
    line->Color = QColor(0, 0, 255);
    QPainter painter(&image.image());
    // NotXor writes not (pen xor pixel): blue on white gives blue, and blue on blue gives white
    // again.
    line->Draw(painter);
    EXPECT_EQ(image.image().pixel(10, 10), qRgb(0, 0, 255));
    line->Draw(painter);
    painter.end();
    EXPECT_TRUE(InkBox(image.image()).isEmpty());
}

TEST_F(AnnotationShapes, BandsAndClicksFindTheShapesTheyTouch)
{
    const SelectionBand band(QPoint(0, 0), QPoint(100, 100));
    EXPECT_TRUE(SegmentMeetsBand(QPoint(50, -20), QPoint(50, 120), band)) << "crosses it";
    EXPECT_TRUE(SegmentMeetsBand(QPoint(20, 20), QPoint(30, 30), band)) << "inside";
    EXPECT_FALSE(SegmentMeetsBand(QPoint(150, 0), QPoint(150, 100), band));
    // The circle reaches left to x = 95, past the band's edge at 100.
    EXPECT_TRUE(CircleMeetsBand(QPoint(120, 50), 25, band));
    // Only the outline counts, and no corner of the band is more than about 71 pixels from the
    // centre.
    EXPECT_FALSE(CircleMeetsBand(QPoint(50, 50), 500, band)) << "band wholly inside the circle";
    // The point is 2 pixels from the segment, within the tolerance of 3; the next one is 4 away.
    EXPECT_TRUE(NearSegment(QPoint(50, 52), QPoint(0, 50), QPoint(100, 50), 3));
    EXPECT_FALSE(NearSegment(QPoint(50, 54), QPoint(0, 50), QPoint(100, 50), 3));
}

}  // namespace
