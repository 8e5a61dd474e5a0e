/*
 * Checks the bitmap functions for stretching, turning, resampling and brightening. Each case is a
 * named lambda that a single parameterised test runs. Most build a tiny picture in which each
 * pixel has its own colour, so a wrong source pixel shows up as a wrong colour, and compare the
 * result pixel by pixel with alpha masked off. The longest case uses the full resample and turn as
 * the reference for the function that computes just a part of it.
 */
#include "BitmapUtils.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// A small picture whose every pixel has its own colour.
QImage numbered(int w, int h, QImage::Format format = QImage::Format_RGB32)
{
    // Painted as RGB32 and converted at the end, because setPixel on a mono or indexed image takes
    // a palette index instead of a colour.
    QImage image(w, h, QImage::Format_RGB32);
    // Pixel 1,0 becomes 41,2,10 and pixel 0,1 becomes 1,42,10. The bytes stay in range up to index
    // 6, where red is 241; a wider picture would wrap.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(40 * x + 1, 40 * y + 2, 7 * (x + y) + 3));
    return image.convertToFormat(format);
}

// Drops the alpha byte, so pictures in formats with and without alpha compare by colour alone.
QRgb px(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

struct BitmapCase {
    const char* name;
    std::function<void()> check;
};

class BitmapTransforms : public ::testing::TestWithParam<BitmapCase> {};

// A failed ASSERT inside the lambda returns from the lambda only. That is enough to end the case,
// since nothing follows the call.
TEST_P(BitmapTransforms, Behaves) { GetParam().check(); }

INSTANTIATE_TEST_SUITE_P(
    Cases, BitmapTransforms,
    ::testing::Values(
        BitmapCase{"stretchUpRepeatsPixels",
                   [] {
                       const QImage src = numbered(2, 2);
                       // Doubling repeats each pixel in a 2 by 2 block: result pixel 3,1 comes
                       // from source pixel 1,0.
                       const QImage out = StretchBitmap(src, 4, 4);
                       ASSERT_EQ(out.size(), QSize(4, 4));
                       for (int y = 0; y < 4; ++y)
                           for (int x = 0; x < 4; ++x)
                               EXPECT_EQ(px(out, x, y), px(src, x / 2, y / 2));
                   }},
        BitmapCase{"stretchDownKeepsEveryOtherColumn",
                   [] {
                       const QImage src = numbered(4, 1);
                       // Halving picks columns 0 and 2 and does not average neighbours, so exact
                       // source colours are expected.
                       const QImage out = StretchBitmap(src, 2, 1);
                       EXPECT_EQ(px(out, 0, 0), px(src, 0, 0));
                       EXPECT_EQ(px(out, 1, 0), px(src, 2, 0));
                       EXPECT_EQ(px(StretchBitmap(src, 1, 1), 0, 0), px(src, 0, 0));
                   }},
        BitmapCase{"rotateByPiTurnsUpsideDown",
                   [] {
                       const QImage src = numbered(3, 3);
                       // The first pair of ones is the pivot in the result, the second the pivot
                       // in the source. The sine of M_PI is about 1.2e-16 and not 0, so an exact
                       // match also shows that such a residue does not shift a pixel.
                       const QImage out =
                           RotateBitmap(src, 3, 3, 1, 1, 1, 1, M_PI, QColor(255, 255, 255));
                       for (int y = 0; y < 3; ++y)
                           for (int x = 0; x < 3; ++x)
                               EXPECT_EQ(px(out, x, y), px(src, 2 - x, 2 - y));
                   }},
        BitmapCase{"rotateByZeroCopiesEveryDepth",
                   [] {
                       for (QImage::Format format :
                            {QImage::Format_Mono, QImage::Format_Indexed8, QImage::Format_RGB16,
                             QImage::Format_BGR888, QImage::Format_RGB888,
                             QImage::Format_RGB32, QImage::Format_ARGB32}) {
                           // The expected colours are read from the converted picture, so what the
                           // conversion to 1, 8 or 16 bits loses does not count as an error.
                           const QImage src = numbered(5, 4, format);
                           const QImage out =
                               RotateBitmap(src, 5, 4, 2, 2, 2, 2, 0.0, QColor(255, 255, 255));
                           ASSERT_EQ(out.size(), src.size());
                           for (int y = 0; y < 4; ++y)
                               for (int x = 0; x < 5; ++x)
                                   EXPECT_EQ(px(out, x, y), px(src, x, y)) << format;
                       }
                   }},
        BitmapCase{"rotateQuarterTurnsClockwise",
                   [] {
                       const QImage src = numbered(3, 3);
                       const QImage out = RotateBitmap(src, 3, 3, 1, 1, 1, 1, M_PI / 2,
                                                       QColor(255, 255, 255));
                       // The top row of the source becomes the right column.
                       EXPECT_EQ(px(out, 2, 0), px(src, 0, 0));
                       EXPECT_EQ(px(out, 2, 2), px(src, 2, 0));
                   }},
        BitmapCase{"outsideGetsTheBackground",
                   [] {
                       const QImage src = numbered(3, 2, QImage::Format_BGR888);
                       // The function maps a result pixel to its source pixel. Column -1 lies
                       // outside the picture for each of them, so the whole result must be
                       // background.
                       const QImage out = TransformBitmap(
                           src, 4, 3, [](int, int) { return QPoint(-1, 0); }, QColor(255, 0, 0));
                       ASSERT_EQ(out.format(), QImage::Format_BGR888);
                       for (int y = 0; y < 3; ++y) {
                           // Reads the raw bytes instead of using pixel(), which would hide a
                           // wrong byte order. Red in BGR order is 0, 0, 255.
                           const uchar* row = out.constScanLine(y);
                           for (int x = 0; x < 4; ++x) {
                               EXPECT_EQ(row[3 * x], 0);
                               EXPECT_EQ(row[3 * x + 1], 0);
                               EXPECT_EQ(row[3 * x + 2], 255);
                           }
                       }
                       // The pivots differ here: source pixel 1,1 lands on 3,3. Result pixel 0,0
                       // would then come from -2,-2 and gets the background.
                       const QImage wide = RotateBitmap(src, 7, 6, 3, 3, 1, 1, 0.0,
                                                        QColor(255, 255, 255));
                       EXPECT_EQ(px(wide, 0, 0), 0xFFFFFFu);
                       EXPECT_EQ(px(wide, 3, 3), px(src, 1, 1));
                   }},
        BitmapCase{"resampleKeepsASingleColour",
                   [] {
                       QImage src(5, 3, QImage::Format_RGB32);
                       src.fill(qRgb(12, 200, 77));
                       // Growing, shrinking and keeping the size must all return 12, 200, 77
                       // unchanged. That holds only if the weights add up to one for each pixel,
                       // including those at the edges.
                       for (QSize size : {QSize(7, 11), QSize(2, 2), QSize(1, 1), QSize(5, 3)}) {
                           const QImage out = ResampleBitmap(src, size.width(), size.height());
                           ASSERT_EQ(out.size(), size);
                           for (int y = 0; y < size.height(); ++y)
                               for (int x = 0; x < size.width(); ++x)
                                   EXPECT_EQ(px(out, x, y), 0x0CC84Du);
                       }
                   }},
        BitmapCase{"resampleToOwnSizeSmooths",
                   [] {
                       QImage src(3, 1, QImage::Format_RGB32);
                       src.fill(qRgb(0, 0, 0));
                       src.setPixel(1, 0, qRgb(255, 255, 255));
                       // Resampling to the same size is not a copy. The results fit weights of
                       // 1/8, 3/4 and 1/8: 255 * 3/4 is 191 and 255 / 8 rounds to 32. At the edge
                       // the outer weight counts as the black edge pixel; dropping it and
                       // rescaling would give 36.
                       const QImage out = ResampleBitmap(src, 3, 1);
                       EXPECT_EQ(qRed(out.pixel(0, 0)), 32);
                       EXPECT_EQ(qRed(out.pixel(1, 0)), 191);
                       EXPECT_EQ(qRed(out.pixel(2, 0)), 32);
                       EXPECT_EQ(out.format(), QImage::Format_BGR888);
                   }},
        BitmapCase{"oneBitPaletteIsKept",
                   [] {
                       QImage src(8, 2, QImage::Format_Mono);
                       // A palette other than black and white shows whether the colours themselves
                       // are carried over.
                       src.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
                       src.fill(0);
                       // The last argument is a palette index, here blue. After doubling, source
                       // pixel 3,1 covers columns 6 and 7 of rows 2 and 3.
                       src.setPixel(3, 1, 1);
                       const QImage out = StretchBitmap(src, 16, 4);
                       EXPECT_EQ(out.format(), QImage::Format_Mono);
                       EXPECT_EQ(out.colorTable(), src.colorTable());
                       EXPECT_EQ(px(out, 6, 2), 0x0000FFu);
                       EXPECT_EQ(px(out, 0, 0), 0xFF0000u);
                   }},
        BitmapCase{"brightenClampsEveryByte",
                   [] {
                       QImage image(2, 1, QImage::Format_RGB32);
                       image.setPixel(0, 0, qRgb(250, 10, 128));
                       image.setPixel(1, 0, qRgb(10, 250, 0));
                       // BrightenBitmap changes its argument in place, so each amount works on a
                       // fresh copy of the same picture.
                       QImage up = image;
                       BrightenBitmap(up, 20);
                       EXPECT_EQ(up.format(), QImage::Format_BGR888);
                       // 250 + 20 stops at 255 instead of wrapping to 14.
                       EXPECT_EQ(px(up, 0, 0), qRgb(255, 30, 148) & 0xFFFFFF);
                       EXPECT_EQ(px(up, 1, 0), qRgb(30, 255, 20) & 0xFFFFFF);
                       QImage down = image;
                       BrightenBitmap(down, -20);
                       // 10 - 20 stops at 0, while 250 and 128 simply drop by 20.
                       EXPECT_EQ(px(down, 0, 0), qRgb(230, 0, 108) & 0xFFFFFF);
                       EXPECT_EQ(px(down, 1, 0), qRgb(0, 230, 0) & 0xFFFFFF);
                       QImage same = image;
                       BrightenBitmap(same, 0);
                       EXPECT_EQ(px(same, 0, 0), px(image, 0, 0));
                       // Amounts far outside a byte still clamp.
                       QImage white = image;
                       // A plain int sum of 250 and the largest int would overflow, so the limit
                       // has to be applied without forming that sum in an int.
                       BrightenBitmap(white, std::numeric_limits<int>::max());
                       EXPECT_EQ(px(white, 0, 0), 0xFFFFFFu);
                       QImage black = image;
                       BrightenBitmap(black, std::numeric_limits<int>::min());
                       EXPECT_EQ(px(black, 1, 0), 0u);
                   }},
        BitmapCase{"emptyResultSizeGivesAnEmptyImage",
                   [] {
                       // A zero size is an empty result for stretching and turning, not an error.
                       // ResampleBitmap differs and throws for it.
                       const QImage src = numbered(2, 2);
                       EXPECT_TRUE(StretchBitmap(src, 0, 3).isNull());
                       EXPECT_TRUE(StretchBitmap(src, 3, 0).isNull());
                       EXPECT_TRUE(RotateBitmap(src, 0, 0, 0, 0, 1, 1, 1.0,
                                                QColor(255, 255, 255))
                                       .isNull());
                   }},
        BitmapCase{"failuresReturnNoBitmap",
                   [] {
                       const QImage src = numbered(2, 2);
                       // The coefficients 1, 2, 2, 4 have the determinant 1 * 4 - 2 * 2 = 0, so
                       // the transform has no inverse to find source pixels with.
                       EXPECT_THROW(AffineTransformBitmap(src, 2, 2, 1, 2, 2, 4, 0, 0, 0, 0,
                                                          QColor(255, 255, 255)),
                                    BitmapError);
                       EXPECT_THROW(ResampleBitmap(QImage(), 2, 2), BitmapError);
                       EXPECT_THROW(ResampleBitmap(src, 0, 2), BitmapError);
                   }},
        BitmapCase{"partOfResampleAndTurnIsThoseFullPixels",
                   [] {
                       // Sized up, down and both ways; turned; parts at the corners, inside
                       // and past the picture's own pixels.
                       const QImage src = numbered(5, 4);
                       const QColor white(255, 255, 255);
                       // The size is that of the resampled picture before the turn, while the part
                       // is given in pixels of the turned result.
                       struct Turn {
                           int w, h;
                           double angle;
                           QRect part;
                       };
                       for (const Turn& t :
                            {Turn{23, 17, 0.0, QRect(3, 2, 9, 7)},
                             Turn{3, 2, 0.0, QRect(0, 0, 3, 2)},
                             Turn{23, 3, 0.0, QRect(20, 1, 3, 2)},
                             Turn{19, 13, 0.7, QRect(0, 0, 6, 5)},
                             Turn{19, 13, 0.7, QRect(7, 8, 11, 6)},
                             Turn{19, 13, -2.1, QRect(10, 0, 12, 20)},
                             Turn{19, 13, M_PI, QRect(5, 4, 1, 1)}}) {
                           // The turned picture's bounding box: 19 by 13 at 0.7 radians gives 22.9
                           // by 22.2, rounded to 23 by 22. At -2.1 it is 21 wide, so the part that
                           // covers columns 10 to 21 reaches one column past it.
                           const int w2 = int(std::lround(std::abs(t.w * std::cos(t.angle)) +
                                                          std::abs(t.h * std::sin(t.angle))));
                           const int h2 = int(std::lround(std::abs(t.w * std::sin(t.angle)) +
                                                          std::abs(t.h * std::cos(t.angle))));
                           // The reference is made in two full steps, with the centres computed by
                           // the same integer halving that is passed to the part function. Any
                           // difference there would shift all pixels.
                           const QImage full =
                               RotateBitmap(ResampleBitmap(src, t.w, t.h), w2, h2, w2 / 2,
                                            h2 / 2, t.w / 2, t.h / 2, t.angle, white);
                           const QImage part =
                               ResampleRotateBitmapPart(src, t.w, t.h, w2 / 2, h2 / 2, t.w / 2,
                                                        t.h / 2, t.angle, white, t.part);
                           // The size must match before pixels are compared, because the loops run
                           // over the part's own size.
                           ASSERT_EQ(part.size(), t.part.size()) << t.w << " " << t.angle;
                           for (int y = 0; y < part.height(); ++y)
                               for (int x = 0; x < part.width(); ++x) {
                                   // Moves from the part's own coordinates to those of the full
                                   // picture.
                                   const QPoint at = t.part.topLeft() + QPoint(x, y);
                                   // Past the right or bottom edge the full picture has no pixel
                                   // to compare with, and the part must show the background. No
                                   // part starts left of or above 0, so those sides need no check.
                                   const QRgb expected = at.x() < w2 && at.y() < h2
                                                             ? px(full, at.x(), at.y())
                                                             : 0xFFFFFF;
                                   EXPECT_EQ(px(part, x, y), expected)
                                       << t.w << " " << t.angle << " " << at.x() << ","
                                       << at.y();
                               }
                       }
                       // An empty part gives an empty image and does not throw.
                       EXPECT_TRUE(ResampleRotateBitmapPart(src, 4, 4, 2, 2, 2, 2, 0.0, white,
                                                            QRect())
                                       .isNull());
                   }},
        BitmapCase{"sourceIsLeftUnchanged",
                   [] {
                       const QImage src = numbered(3, 3);
                       // copy() takes pixels of its own. A plain assignment would share them with
                       // src, and a write that went around Qt's detaching would change both
                       // unnoticed.
                       const QImage copy = src.copy();
                       (void)StretchBitmap(src, 5, 5);
                       (void)RotateBitmap(src, 4, 4, 2, 2, 1, 1, 1.0, QColor(255, 255, 255));
                       (void)ResampleBitmap(src, 2, 2);
                       EXPECT_EQ(src, copy);
                   }}),
    [](const auto& info) { return info.param.name; });

} // namespace
