#include "SampleGrid.h"

#include "DrawMeshFields.h"
#include "TMeshGenerateInfo.h"
#include "TRSurEdit.h"
#include "TextFile.h"

#include <QTemporaryDir>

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

// The bundled grid and grid rows are the generator's of the bundled sections.
TEST(SampleGrid, BundledGridIsTheGeneratorsGrid)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QString reason;
    const QString made = out.filePath("calcdata.txt");
    ASSERT_TRUE(MakeSampleGrid(VEKS_SAMPLE_DIR, made, &reason)) << reason.toStdString();
    QStringList actual;
    ASSERT_TRUE(readTextLines(made, actual));
    EXPECT_EQ(actual.first(), "   46,   14");
    expectSameLines(kData + "calcdata.txt", made);
    expectSameLines(kData + "calcdata.csv", out.filePath("calcdata.csv"));
}

// The sample is a project past the grid step: its step copy of the sections, and settings of
// one range of five rows per interval, blocks 3, 7, 3, a stored view and wizard step 3.
TEST(SampleGrid, SampleIsAProjectPastTheGridStep)
{
    expectSameLines(kData + "Surface.csv", kData + "DivideIni/Surface.csv");
    TRSurEdit settings;
    settings.LoadFromFile(kData + "Surface.txt");
    const TMeshGenerateInfo& info = *settings.GenerateInfo;
    EXPECT_EQ(info.SplitNum(), 1);
    EXPECT_EQ(info.SplitID, std::vector<int32_t>{10});
    EXPECT_EQ(info.Split, std::vector<int32_t>{5});
    EXPECT_EQ(info.Block, (std::vector<int32_t>{3, 7, 3}));
    EXPECT_EQ(settings.WizStep, 3);
    EXPECT_TRUE(settings.MeshGenerated);
    const TDrawMeshRect view = DrawMeshFields().DataRect;
    EXPECT_LT(view.Left, view.Right);
    EXPECT_LT(view.Top, view.Bottom);
}
