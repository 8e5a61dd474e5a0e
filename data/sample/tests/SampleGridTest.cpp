#include "DrawMeshFields.h"
#include "TMeshGenerateInfo.h"
#include "TRSurEdit.h"
#include "TextFile.h"


#include <gtest/gtest.h>

namespace {

const QString kData = QString(VEKS_SAMPLE_DIR) + "/Sample.file/";

void expectSameLines(const QString& expectedPath, const QString& actualPath)
{
    QStringList expected, actual;
    ASSERT_TRUE(readTextLines(expectedPath, expected)) << expectedPath.toStdString();
    ASSERT_TRUE(readTextLines(actualPath, actual)) << actualPath.toStdString();
    ASSERT_EQ(actual.size(), expected.size()) << expectedPath.toStdString();
    for (int k = 0; k < actual.size(); ++k)
        ASSERT_EQ(actual[k].toStdString(), expected[k].toStdString())
            << expectedPath.toStdString() << " line " << k + 1;
}

} // namespace

// The sample is a project at the grid step: its step copy of the sections, one range whose five
// rows per interval were numbered as rows when the wizard left the division (46 rows of 1),
// blocks 3, 7, 3, a stored view and wizard step 3.
TEST(SampleGrid, SampleIsAProjectPastTheGridStep)
{
    expectSameLines(kData + "Surface.csv", kData + "DivideIni/Surface.csv");
    TRSurEdit settings;
    settings.LoadFromFile(kData + "Surface.txt");
    const TMeshGenerateInfo& info = *settings.GenerateInfo;
    EXPECT_EQ(info.SplitNum(), 1);
    EXPECT_EQ(info.SplitID, std::vector<int32_t>{46});
    EXPECT_EQ(info.Split, std::vector<int32_t>{1});
    EXPECT_EQ(info.Block, (std::vector<int32_t>{3, 7, 3}));
    EXPECT_EQ(settings.WizStep, 3);
    EXPECT_TRUE(settings.MeshGenerated);
    const TDrawMeshRect view = DrawMeshFields().DataRect;
    EXPECT_LT(view.Left, view.Right);
    EXPECT_LT(view.Top, view.Bottom);
}
