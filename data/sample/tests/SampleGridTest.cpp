#include "SampleGrid.h"

#include "TextFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// The bundled grid is the generator's grid of the bundled sections.
TEST(SampleGrid, BundledGridIsTheGeneratorsGrid)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QString reason;
    const QString made = out.filePath("calcdata.txt");
    ASSERT_TRUE(MakeSampleGrid(VEKS_SAMPLE_DIR, made, &reason)) << reason.toStdString();
    QStringList expected, actual;
    ASSERT_TRUE(readTextLines(QString(VEKS_SAMPLE_DIR) + "/Sample.file/calcdata.txt", expected));
    ASSERT_TRUE(readTextLines(made, actual));
    ASSERT_EQ(actual.size(), expected.size());
    EXPECT_EQ(actual.first(), "   46,   14");
    for (int k = 0; k < actual.size(); ++k)
        ASSERT_EQ(actual[k].toStdString(), expected[k].toStdString()) << "line " << k + 1;
}
