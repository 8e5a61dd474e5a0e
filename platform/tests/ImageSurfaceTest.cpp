/*
 * Drives ImageSurface as a real widget and checks which colour turns transparent, what shows
 * through a stacked layer and which coordinates its mouse signals carry. The fixture makes sure an
 * application object exists first, since Qt cannot build a widget without one. The tests paint
 * straight into the surface's image, then judge the shown image, a grab of the parent or the
 * recorded signals.
 */
#include "ImageSurface.h"

#include "TestApplication.h"

#include <QApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ImageSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
};

TEST_F(ImageSurfaceTest, TransparentColourIsTheBottomLeftPixelUnlessSet)
{
    ImageSurface surface;
    surface.setImageSize(4, 3, Qt::white);
    // In a 4 by 3 image the bottom left pixel is (0, 2), so green becomes the transparent colour
    // and (1, 1) vanishes with it.
    surface.image().setPixelColor(0, 2, Qt::green);
    surface.image().setPixelColor(1, 1, Qt::green);
    surface.image().setPixelColor(2, 1, Qt::red);
    surface.setTransparent(true);

    QImage shown = surface.shownImage();
    EXPECT_EQ(qAlpha(shown.pixel(1, 1)), 0);
    EXPECT_EQ(shown.pixel(2, 1), QColor(Qt::red).rgba());
    EXPECT_EQ(shown.pixel(3, 0), QColor(Qt::white).rgba());

    surface.setTransparentColor(Qt::white);
    shown = surface.shownImage();
    EXPECT_EQ(qAlpha(shown.pixel(3, 0)), 0);
    EXPECT_EQ(shown.pixel(1, 1), QColor(Qt::green).rgba());
}

TEST_F(ImageSurfaceTest, StackedTransparentLayerShowsTheLayerBeneath)
{
    QWidget panel;
    panel.resize(10, 10);
    ImageSurface below(&panel);
    ImageSurface above(&panel);
    below.setGeometry(0, 0, 10, 10);
    above.setGeometry(0, 0, 10, 10);
    below.setImageSize(10, 10, Qt::blue);
    above.setImageSize(10, 10, Qt::white);
    above.setTransparentColor(Qt::white);
    above.setTransparent(true);
    {
        // The block ends the painter before the grab, so painting on the image is finished when it
        // is read.
        QPainter painter(&above.image());
        painter.fillRect(0, 0, 5, 10, Qt::red);
    }
    const QImage grab = panel.grab().toImage();
    EXPECT_EQ(grab.pixelColor(2, 5), QColor(Qt::red));
    EXPECT_EQ(grab.pixelColor(7, 5), QColor(Qt::blue));
}

TEST_F(ImageSurfaceTest, MouseReportsImagePixelsAndDisabledSurfacePassesItOn)
{
    ImageSurface surface;
    surface.setImageSize(200, 100);
    surface.resize(100, 50);
    surface.setStretch(true);
    QSignalSpy downs(&surface, &ImageSurface::mouseDown);
    QSignalSpy clicks(&surface, &ImageSurface::clicked);
    // The 200 by 100 image is squeezed into 100 by 50, a factor of 2, so widget point (10, 20) is
    // image pixel (20, 40).
    QTest::mouseClick(&surface, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 20));
    ASSERT_EQ(downs.count(), 1);
    EXPECT_EQ(downs[0][2].toInt(), 20);
    EXPECT_EQ(downs[0][3].toInt(), 40);
    EXPECT_EQ(clicks.count(), 1);

    surface.setMouseEnabled(false);
    EXPECT_TRUE(surface.testAttribute(Qt::WA_TransparentForMouseEvents));
}

} // namespace
