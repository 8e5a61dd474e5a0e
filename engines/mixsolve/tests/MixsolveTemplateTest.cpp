/*
 * Loads each language's template into TRParamData, saves it to a temporary folder and compares the
 * bytes, after checking the layout that the case parameters rely on.
 */
#include "TRParamData.h"
#include "TextFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// The shipped parameter templates as VekS reads and writes them back for a case.
namespace {

TEST(MixsolveTemplate, WrittenBackByTheCaseParametersUnchanged)
{
    for (const char* language : {"en", "jp"}) {
        const QString shipped =
            QString(VEKS_BIN_DIR) + "/Solver/" + language + "/mixsolve/Case.dat";
        QByteArray original;
        ASSERT_TRUE(readBytes(shipped, original)) << language;
        QStringList lines;
        ASSERT_TRUE(readTextLines(shipped, lines));
        ASSERT_EQ(lines.size(), 25) << language;
        // Section headers sit at fixed line numbers, counted from one. These three are the
        // sections that Count reports, without the closing [end].
        for (int n : {1, 10, 15})
            EXPECT_TRUE(lines[n - 1].startsWith('[')) << language << " " << n;
        EXPECT_EQ(lines[24], "[end]");

        TRParamData param;
        ASSERT_TRUE(param.LoadFromFile(shipped, 0)) << language;
        EXPECT_EQ(param.Count(), 3);
        QTemporaryDir dir;
        const QString written = dir.filePath("Case.dat");
        ASSERT_TRUE(param.SaveToFile(written));
        QByteArray again;
        ASSERT_TRUE(readBytes(written, again));
        // Comparing bytes also covers line endings and encoding.
        EXPECT_EQ(again.toStdString(), original.toStdString()) << language;
    }
}

}  // namespace
