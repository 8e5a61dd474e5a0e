// Hostile plot files: lines far longer than any page, dashes finer than a pixel, offsets past
// int, pictures past the bitmap cap and pictures scaled far past the page each end at once
// with a whole page.
#include "PlotTestSupport.h"

#include "WinPlot.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

const QRgb kWhite = 0xFFFFFF;

struct HostilePlot {
    const char* name;
    QStringList lines;       // after a pixel page
    const char* log;         // a text the run log must hold; empty for none
    int inkedRow;            // a row that the drawing inks across the page; -1 for none
};

const HostilePlot kPlots[] = {
    {"DashedLineOfAThousandMillionUnits",
     {"LS    1.00    2.00", "PT  1  2", "PL   10.00  100.00   3", "PL     1e9  100.00   2"}, "",
     100},
    {"DashesFinerThanAPixelDrawSolid",
     {"LS   1e-10   1e-10", "PT  1  2", "PL   10.00  100.00   3", "PL  400.00  100.00   2"}, "",
     100},
    {"OffsetsPastInt",
     {"OF     1e9     1e9", "OF     1e9     1e9", "OF     1e9     1e9", "OF    -3e9    -3e9",
      "PL   10.00  100.00   3", "PL  400.00  100.00   2"},
     "MoveOffset", -1},
    {"PictureOfFortyThousandSquare",
     {"IM   40.00   60.00   40000   40000    0.00    0.00    0.00       0 \"red.bmp\""},
     " Image TooLarge -> ", -1},
    // 16,000 pixels square, under the bitmap cap: only the part on the page is resampled.
    {"PictureScaledFarPastThePage",
     {"SC   0 1000.00 1000.00",
      "IM    0.01    0.01   16.00   16.00    0.00    0.00    0.00       0 \"red.bmp\""},
     "", 100},
    {"TurnedPictureScaledFarPastThePage",
     {"SC   0 1000.00 1000.00",
      "IM    0.01    0.01   11.00   11.00   45.00    0.00    0.00       0 \"red.bmp\""},
     "", -1},
};

class HostilePlotFile : public testing::TestWithParam<HostilePlot> {};

TEST_P(HostilePlotFile, PlaysToTheEndOfThePage)
{
    const HostilePlot& h = GetParam();
    PlotTestEnv env;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(env.path("red.bmp")));
    TWinPlot plot;
    QImage page;
    plot.Bitmap = &page;
    const QString file =
        env.write("page.plt", QStringList{"FM  9  1  0", "SC   0    1.00    1.00"} + h.lines);
    EXPECT_EQ(plot.DrawToBitmap(file, 1, ""), 0) << plot.Log.join("\n").toStdString();
    plot.Bitmap = nullptr;
    ASSERT_FALSE(page.isNull());
    if (*h.log) {
        EXPECT_TRUE(plot.Log.join("\n").contains(h.log)) << plot.Log.join("\n").toStdString();
    }
    if (h.inkedRow < 0)
        return;
    const QImage rgb = page.convertToFormat(QImage::Format_RGB32);
    int inked = 0;
    for (int x = 10; x < 400; ++x)
        inked += (rgb.pixel(x, h.inkedRow) & 0xFFFFFF) != kWhite ? 1 : 0;
    EXPECT_GT(inked, 100);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostilePlotFile, testing::ValuesIn(kPlots),
    [](const testing::TestParamInfo<HostilePlot>& info) { return std::string(info.param.name); });

} // namespace
