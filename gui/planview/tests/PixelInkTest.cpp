/*
 * Checks, by counting pixels that are not white, that PixelInk draws lines and point chains with
 * the expected pixels, and the same ones on a clipped painter.
 */
#include "PixelInk.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

int inked(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) != 0xFFFFFFFFu;
    return n;
}

TEST(PixelInk, LineSetsOnePixelPerStepOfTheLongerAxisEndsIncluded)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PixelInk ink(painter, Qt::black);
    ink.line({2, 3}, {12, 7});
    // The longer axis runs from 2 to 12, ten steps, so 11 pixels with both ends.
    EXPECT_EQ(inked(image), 11);
    EXPECT_EQ(image.pixel(2, 3), 0xFF000000u);
    EXPECT_EQ(image.pixel(12, 7), 0xFF000000u);
    ink.line({30, 30}, {25, 25});   // outside the picture: nothing, no fault
    EXPECT_EQ(inked(image), 11);
}

TEST(PixelInk, ChainSkipsRepeatsAndJoinsGapsOnAnyTarget)
{
    const QPoint chain[] = {{1, 1}, {1, 1}, {2, 2}, {3, 2}, {7, 2}};
    QImage direct(10, 10, QImage::Format_RGB32), drawn(10, 10, QImage::Format_RGB32);
    direct.fill(Qt::white);
    drawn.fill(Qt::white);
    {
        // The scope ends the painter before the image is read.
        QPainter painter(&direct);
        PixelInk(painter, Qt::black).chain(chain, 5);
    }
    {
        QPainter painter(&drawn);
        painter.setClipRect(0, 0, 10, 10);   // a clipped painter draws through Qt
        PixelInk(painter, Qt::black).chain(chain, 5);
    }
    // (1,1), (2,2), (3,2) and the joined run from 4 to 7 make seven.
    EXPECT_EQ(inked(direct), 7);
    EXPECT_EQ(direct, drawn);
}

} // namespace
