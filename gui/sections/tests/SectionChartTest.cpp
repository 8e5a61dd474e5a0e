/*
 * Checks the section chart's arithmetic and painting without a window. Most tests start from one
 * fitted valley section; MaxMin sets the data, image and zoom rectangles, and the mapping and
 * painting calls turn data into pixels from them. Stored elevations are multiplied by the vertical
 * exaggeration, so expected values carry that factor. The last tests build the chart from other
 * parameter sets, which change the exaggeration and the fit rectangle.
 */
#include "TSectionChart.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each point gets a zero flag in the same pass, so Points and Flags keep equal lengths.
TChartSection Section(std::initializer_list<std::pair<double, double>> points)
{
    TChartSection s;
    for (auto [x, y] : points) {
        s.Points.push_back({x, y});
        s.Flags.push_back(0);
    }
    return s;
}

// A chart of one valley section, fitted as the editor fits it at the design width.
TSectionChart FittedChart()
{
    TSectionChart chart;
    chart.Sections = {Section({{0, 10}, {10, 4}, {20, 4}, {30, 10}})};
    chart.CurIndex = 0;
    // With one section the exaggeration is 3, so the elevations 4 to 10 become 12 to 30 in chart
    // data.
    chart.MaxMin(591);
    return chart;
}

// A fitted chart with a picture to paint on.
class FittedChartTest : public ::testing::Test {
protected:
    TSectionChart chart = FittedChart();
    // The image must be declared before the painter: members are built in this order and destroyed
    // in reverse, so the painter starts on a finished image and ends before the image goes.
    QImage image{1400, 1200, QImage::Format_RGB32};
    QPainter painter{&image};
};

struct NiceStepCase {
    const char* name;
    double rough;
    double step;
};

class NiceStep : public ::testing::TestWithParam<NiceStepCase> {};

// Steps are 1, 2 or 5 times a power of ten, so 4999 falls back to 2000 while 5000 is kept. Outside
// the table the result is fixed: 12000 gives 1, and 1.5e-10 gives 1e-10.
TEST_P(NiceStep, IsTheLargestOneTwoFiveValueNotAboveTheRoughStep)
{
    EXPECT_DOUBLE_EQ(TSectionChart::NiceStep(GetParam().rough), GetParam().step);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NiceStep,
    ::testing::Values(NiceStepCase{"PointThree", 0.3, 0.2}, NiceStepCase{"Two", 2, 2},
                      NiceStepCase{"JustBelowFiveThousand", 4999, 2000},
                      NiceStepCase{"FiveThousand", 5000, 5000},
                      NiceStepCase{"TenThousandOrMoreKeepsOne", 12000, 1.0},
                      NiceStepCase{"BelowTheSmallest", 1.5e-10, 1e-10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SectionChart, ForwardMappingTruncatesTowardZeroAndClampsHugeCoordinates)
{
    // An identity transform: data (x, y) lands on pixel (x, 100 - y).
    TSectionChart chart;
    // All three rectangles are equal and the centre lies in their middle, so neither fit nor zoom
    // changes the scale.
    chart.ImgMin = chart.ZoomMin = chart.CsvMin = {0, 0};
    chart.ImgMax = chart.ZoomMax = chart.CsvMax = {100, 100};
    chart.ViewCentre = {50, 50};
    EXPECT_EQ(chart.CsvPtToImgPt({12.9L, 87.1L}).X, 12);
    EXPECT_EQ(chart.CsvPtToImgPt({12.9L, 87.1L}).Y, 12);
    // Truncation gives 0 here where rounding down would give -1.
    EXPECT_EQ(chart.CsvPtToImgPt({-0.7L, 0}).X, 0);
    // Coordinates are held within a million pixels either way, because converting a floating value
    // too large for an int is undefined in C++.
    EXPECT_EQ(chart.CsvPtToImgPt({1e30L, 0}).X, 1e6);
    EXPECT_EQ(TSectionChart::Pixel(-1e300L), -1000000);
}

TEST(SectionChart, ExaggerationFollowsTheNumberOfSections)
{
    // The limit lies between 15 and 16 sections: up to 15 the factor is 3, from 16 it is 5.
    for (auto [count, expected] : {std::pair{15, 3.0}, std::pair{16, 5.0}}) {
        TSectionChart chart;
        chart.Sections.assign(std::size_t(count), Section({{0, 1}, {5, 2}}));
        chart.CurIndex = 0;
        chart.FMaxMin();
        EXPECT_EQ(chart.VertExaggeration, expected) << count << " sections";
    }
}

TEST(SectionChart, ExtentsTakeEveryPointSoABottomBelowBothBanksStaysInside)
{
    TSectionChart chart = FittedChart();
    // Both banks are at 10 and the bottom is at 4, so a range taken from the end points alone
    // would be empty. The true range is 12 to 30 after the factor of 3.
    EXPECT_DOUBLE_EQ(double(chart.CsvMin.Y), 4 * 3.0);
    EXPECT_DOUBLE_EQ(double(chart.CsvMax.Y), 10 * 3.0);
    chart.MapPositions(true, false, false);
    for (const TChartPoint& p : chart.SectionPts) {
        // Mapped points are whole pixels, so a point on the upper edge may lie a fraction above
        // it; the bound is truncated in the same way.
        EXPECT_GE(p.Y, std::trunc(chart.ImgMin.Y));
        EXPECT_LE(p.Y, chart.ImgMax.Y);
    }
}

TEST(SectionChart, BothMapsTakeOneScaleAndInvertEachOther)
{
    TSectionChart chart = FittedChart();
    for (TChartPoint p : {TChartPoint{0, 30}, TChartPoint{10, 12}, TChartPoint{30, 30}}) {
        // The forward map drops the fraction of a pixel, so the way back is compared with a
        // tolerance rather than exactly.
        const TChartPoint back = chart.ImgPtToCsvPt(chart.CsvPtToImgPt(p));
        EXPECT_NEAR(double(back.X), double(p.X), 0.1);
        EXPECT_NEAR(double(back.Y), double(p.Y), 0.1);
    }
    // A section of one point has no lateral extent: the vertical scale holds for both axes.
    chart.Sections = {Section({{5, 10}, {5, 4}})};
    chart.MaxMin(591);
    const TChartPoint top = chart.CsvPtToImgPt({5, 30}), bottom = chart.CsvPtToImgPt({5, 12});
    // Pixel Y grows downward. A horizontal scale computed from the zero width would break the
    // mapping, while the vertical one spreads the two points by more than 100 pixels.
    EXPECT_GT(bottom.Y - top.Y, 100);
}

TEST_F(FittedChartTest, TwoZoomInClicksScaleTheChartByOnePointFourFour)
{
    // Drawing first fills SectionPts, from which the span before the zoom is taken.
    chart.DrawL(painter);
    const double width = double(chart.ZoomMax.X - chart.ZoomMin.X);
    const double height = double(chart.ZoomMax.Y - chart.ZoomMin.Y);
    const double span = double(chart.SectionPts.back().X - chart.SectionPts.front().X);
    chart.PressX = 300;
    chart.PressY = 150;
    chart.ZoomClick(painter, true);
    chart.ZoomClick(painter, true);
    EXPECT_NEAR(double(chart.ZoomMax.X - chart.ZoomMin.X), width * 1.44, 1e-9);
    EXPECT_NEAR(double(chart.ZoomMax.Y - chart.ZoomMin.Y), height * 1.44, 1e-9);
    // Two factors of 1.2 make 1.44. The rectangles match almost exactly, but both end points are
    // truncated to pixels, hence the tolerance of 2.
    EXPECT_NEAR(double(chart.SectionPts.back().X - chart.SectionPts.front().X), span * 1.44, 2);
}

TEST_F(FittedChartTest, HorizontalStepInThenOutRestoresTheZoomRectangle)
{
    const TChartPoint min = chart.ZoomMin, max = chart.ZoomMax;
    chart.ZoomStepX = 1.2;
    chart.RunOther(painter);
    chart.ZoomStepX = 1.0 / 1.2;
    chart.RunOther(painter);
    EXPECT_NEAR(double(chart.ZoomMin.X), double(min.X), 1e-9);
    EXPECT_NEAR(double(chart.ZoomMax.X), double(max.X), 1e-9);
    EXPECT_NEAR(double(chart.ZoomMax.Y), double(max.Y), 1e-9);
}

// A factor of 0 would shrink the rectangle to no width and leave nothing to divide by. The
// comparison is exact because the old corners must stay untouched.
TEST_F(FittedChartTest, AStepThatWouldLeaveNoZoomRectangleIsSkipped)
{
    const TChartPoint min = chart.ZoomMin, max = chart.ZoomMax;
    chart.ZoomStepX = 0.0;
    chart.RunOther(painter);
    EXPECT_EQ(chart.ZoomMin.X, min.X);
    EXPECT_EQ(chart.ZoomMax.X, max.X);
}

TEST_F(FittedChartTest, RealTimeStepGrowsWithTheDistanceFromThePress)
{
    // Ten moves make two steps due, and only the first of them runs a zoom. At 300 the pointer is
    // 300 from the press, so the factor is 1 + 300 / 600 = 1.5. At 500 it is 100 away, giving 7 /
    // 6, the same as 1400 / 1200; it is inverted because the pointer has come down from 300,
    // though it is still above the press.
    chart.PressY = chart.LastY = 600;
    chart.RealTimeMode = true;
    int steps = 0;
    for (int move = 0; move < 10; ++move)
        if (chart.RealTimeMoveDue()) {
            ++steps;
            if (steps == 1)
                chart.RealTimeStep(painter, 300);
        }
    EXPECT_EQ(steps, 2);
    EXPECT_DOUBLE_EQ(chart.ZoomStepX, 1.5);
    chart.RealTimeStep(painter, 500);
    EXPECT_DOUBLE_EQ(chart.ZoomStepY, 1.0 / ((200 + 1200) / 1200.0));
}

// The units multiply the value by 1, 100 and 1000.
TEST(SectionChart, TickLabelsFollowTheUnit)
{
    EXPECT_EQ(TSectionChart::TickLabel(0.5, 0), "0.5");
    EXPECT_EQ(TSectionChart::TickLabel(0.5, 1), "50");
    EXPECT_EQ(TSectionChart::TickLabel(0.5, 2), "500");
}

TEST(SectionChart, StatusTextShowsTheTrueElevationWithFourDecimals)
{
    const TSectionChart chart = FittedChart();
    // The pixel is truncated, so the text cannot be expected to read exactly 10 and 4. The
    // expected numbers come from mapping the pixel back and dividing the elevation by the factor
    // of 3.
    const TChartPoint pixel = chart.CsvPtToImgPt({10, 4 * 3.0});
    const TChartPoint data = chart.ImgPtToCsvPt(pixel);
    EXPECT_EQ(chart.StatusText(int(pixel.X), int(pixel.Y)),
              QStringLiteral("X: %1, Y: %2")
                  .arg(double(data.X), 0, 'f', 4)
                  .arg(double(data.Y) / 3.0, 0, 'f', 4));
}

TEST(SectionChart, PaintingMarksThePointsOfTheCurrentSectionInRed)
{
    TSectionChart chart = FittedChart();
    QImage image(1400, 1200, QImage::Format_RGB32);
    {
        // The inner scope ends the painter before the image is read. The image starts
        // uninitialised, so the white corner checked below must come from DrawL.
        QPainter painter(&image);
        chart.DrawL(painter);
    }
    for (const TChartPoint& p : chart.SectionPts)
        EXPECT_EQ(image.pixelColor(int(p.X), int(p.Y)), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(1399, 1199), QColor(Qt::white));
}

}  // namespace

namespace {

// The computational-section windows: extents from every surveyed point, the elevation range
// two thirds of the lateral range, and the fixed fit rectangle whatever the panel.
TEST(ComputationalChart, ExaggeratesToTwoThirdsAndFitsTheFixedRectangle)
{
    TSectionChart chart(TSectionChartParams::CalcdataEdit());
    // The lowest elevation, 5, is in the survey alone. The ranges are 100 across and 5 in height,
    // so the factor is 200 / 15, about 13.33, and 5 becomes 66.7, two thirds of 100. Using the
    // chart's own sections, with a range of 4, would give 16.67.
    chart.Survey = {Section({{0, 10}, {40, 5}, {100, 9}}), Section({{10, 8}, {60, 6}})};
    chart.Sections = {Section({{0, 10}, {50, 6}, {100, 9}}), Section({{10, 8}, {60, 6}})};
    chart.CurIndex = 1;
    // The panel size passed here must have no effect: the fit rectangle stays 32 to 600 by 32 to
    // 328, with its centre at (316, 180).
    chart.MaxMin(12345);
    EXPECT_NEAR(chart.VertExaggeration, 2.0 * 100 / (3.0 * 5), 1e-12);
    EXPECT_EQ(double(chart.ImgMin.X), 32.0);
    EXPECT_EQ(double(chart.ImgMin.Y), 32.0);
    EXPECT_EQ(double(chart.ImgMax.X), 600.0);
    EXPECT_EQ(double(chart.ImgMax.Y), 328.0);
    EXPECT_EQ(double(chart.ViewCentre.X), 316.0);
    EXPECT_EQ(double(chart.ViewCentre.Y), 180.0);
    // An elevation e stands at e times the exaggeration.
    EXPECT_NEAR(double(chart.CsvMax.Y), 10 * chart.VertExaggeration, 1e-9);
}

// With a height range of zero the two-thirds rule would divide by zero, so the factor falls back
// to 1.
TEST(ComputationalChart, FlatSurveyedSectionsKeepTheTrueScale)
{
    TSectionChart chart(TSectionChartParams::CalcdataEdit());
    chart.Survey = {Section({{0, 5}, {100, 5}})};
    chart.Sections = chart.Survey;
    chart.CurIndex = 0;
    chart.MaxMin(591);
    EXPECT_EQ(chart.VertExaggeration, 1.0);
}

// The survey viewer: equal bank heights do not collapse the chart, the scale is never zero.
TEST(SurveyViewerChart, EqualBanksKeepAScale)
{
    TSectionChart chart(TSectionChartParams::YokodanView());
    // This chart exaggerates five times even with one section, where the default parameters give
    // three.
    chart.Sections = {Section({{0, 10}, {10, 4}, {20, 10}})};
    chart.CurIndex = 0;
    chart.MaxMin(591);
    EXPECT_EQ(chart.VertExaggeration, 5.0);
    const TChartPoint bank = chart.CsvPtToImgPt({0, 10 * 5.0});
    const TChartPoint bed = chart.CsvPtToImgPt({10, 4 * 5.0});
    EXPECT_GT(bed.Y, bank.Y);
    EXPECT_GT(bed.X, bank.X);
}

}  // namespace
