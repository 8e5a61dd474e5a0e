/*
 * Checks the AVI writer by reading finished clips back and comparing header fields, index and
 * pixel bytes at fixed offsets, and checks how exported page files are named. A clip goes through
 * Open, AddFrame and Close in that order, and the file is read only after Close. The frame rate
 * and size calculations are also tested on their own as static functions.
 */
#include "PlotTestSupport.h"
#include "TAviCtl.h"
#include "TVanteoOutput.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

quint32 u32At(const QByteArray& b, qsizetype at)
{
    // Reads a little-endian number. The cast to uchar matters where char is signed: a byte of FF
    // would otherwise widen to FFFFFFFF and spoil the upper bytes.
    return quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8 |
           quint32(uchar(b[at + 2])) << 16 | quint32(uchar(b[at + 3])) << 24;
}

QImage frame(int w, int h, QColor color = Qt::red)
{
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(color);
    return image;
}

} // namespace

struct RateCase {
    double interval;
    uint32_t rate, scale;
};

class AviRateTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(AviRateTest, RateIsTheReducedFractionOfTheInterval)
{
    uint32_t rate = 0, scale = 0;
    TAviCtl::RateOf(GetParam().interval, rate, scale);
    EXPECT_EQ(rate, GetParam().rate);
    EXPECT_EQ(scale, GetParam().scale);
}

// Rate over scale is frames per second: an interval of 0.3 seconds gives 10/3, and 2.5 seconds
// gives 2/5.
INSTANTIATE_TEST_SUITE_P(Intervals, AviRateTest,
                         ::testing::Values(RateCase{0.5, 2, 1}, RateCase{0.3, 10, 3},
                                           RateCase{0.1, 10, 1}, RateCase{1.0, 1, 1},
                                           RateCase{2.5, 2, 5}));

TEST(AviCtl, FramesArePaddedToWholeWordsAndCounted)
{
    PlotTestEnv env;
    for (const int width : {5, 4}) {
        const QString path = env.path(QString("w%1.avi").arg(width));
        TAviCtl avi;
        ASSERT_TRUE(avi.Open(path));
        QImage first = frame(width, 3);
        ASSERT_TRUE(avi.AddFrame(first));
        ASSERT_TRUE(avi.Close());
        const QByteArray bytes = readAll(path);
        // A row of 5 pixels has 15 bytes and is padded to 16, while 4 pixels fill 12 bytes
        // exactly.
        const quint32 s = width == 5 ? 16 * 3 : 12 * 3;
        EXPECT_EQ(TAviCtl::FrameSize(width, 3), s);
        // Pixels start at 2056. Behind them come the index header of 8 bytes and one entry of 16,
        // so width 5 gives 2056 + 48 + 24 = 2128.
        EXPECT_EQ(bytes.size(), qsizetype(2056 + (s + 24)));
        EXPECT_EQ(u32At(bytes, 4), quint32(bytes.size() - 8));
        EXPECT_EQ(u32At(bytes, 36), s);             // bytes per second of one frame
        EXPECT_EQ(u32At(bytes, 48), 1u);            // total frames
        const qsizetype idx = bytes.indexOf("idx1");
        // Skips the index header and the entry's id and flags to reach the chunk offset. It counts
        // from the movi tag, whose 4 bytes come just before the first chunk.
        EXPECT_EQ(u32At(bytes, idx + 16), 4u);
        // Blue, green, red, then the row's padding.
        EXPECT_EQ(bytes.mid(2056, 3), QByteArray("\x00\x00\xFF", 3));
    }
}

TEST(AviCtl, LaterFramesTakeTheFirstSize)
{
    PlotTestEnv env;
    TAviCtl avi;
    ASSERT_TRUE(avi.Open(env.path("two.avi")));
    QImage first = frame(4, 4);
    QImage second = frame(8, 2, Qt::blue);
    ASSERT_TRUE(avi.AddFrame(first));
    ASSERT_TRUE(avi.AddFrame(second));
    // AddFrame resizes the caller's image itself, so callers must not count on keeping the
    // original.
    EXPECT_EQ(second.size(), QSize(4, 4));
    ASSERT_TRUE(avi.Close());
    EXPECT_EQ(readAll(env.path("two.avi")).size(), 2056 + 2 * (48 + 24));
}

TEST(AviCtl, RefusesIntervalsAndClipsItCannotWrite)
{
    PlotTestEnv env;
    for (const double interval : {0.0, -1.0}) {
        TAviCtl avi;
        avi.Interval = interval;
        EXPECT_FALSE(avi.Open(env.path("bad.avi")));
        EXPECT_FALSE(avi.ErrorText().isEmpty());
    }
    EXPECT_FALSE(QFile::exists(env.path("bad.avi")));
    // One such frame takes 1416 * 677 = 958632 bytes. 5000 of them come to about 4.79 billion,
    // more than a 32-bit size field can hold.
    EXPECT_TRUE(TAviCtl::Fits(1, TAviCtl::FrameSize(472, 677)));
    EXPECT_FALSE(TAviCtl::Fits(5000, TAviCtl::FrameSize(472, 677)));
}

struct NameCase {
    int first, last;
    QStringList names;
};

class PageFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PageFileNameTest, SuffixFollowsTheRange)
{
    EXPECT_EQ(TVanteoOutput::PageFileNames("b", ".jpg", GetParam().first, GetParam().last),
              GetParam().names);
}

// A single page gets no number. A range that reaches 10000 uses six digits for 9999 as well, so
// the names sort in page order.
INSTANTIATE_TEST_SUITE_P(
    Ranges, PageFileNameTest,
    ::testing::Values(NameCase{1, 1, {"b.jpg"}}, NameCase{3, 4, {"b0003.jpg", "b0004.jpg"}},
                      NameCase{9999, 10000, {"b009999.jpg", "b010000.jpg"}}));
