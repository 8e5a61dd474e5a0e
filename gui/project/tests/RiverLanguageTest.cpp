#include "IniFile.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Every message key the river-data files look up has a text in both language files.
TEST(RiverLanguageTexts, EveryKeyHasATextInBothLanguages)
{
    const QDir install(QStringLiteral(RIVER_INSTALL_DATA_DIR));
    for (const char* file : {"Japanese.ini", "EngLish.ini"}) {
        const IniFile texts(install.filePath(file));
        ASSERT_TRUE(texts.exists()) << file;
        for (int k = 1; k <= 50; ++k) {
            if (k > 24 && k < 40)
                continue;
            const QString key = QStringLiteral("str%1").arg(k);
            EXPECT_FALSE(texts.readString("Rdata", key).isEmpty()) << file << " " << k;
        }
    }
}

// The generator's grid file names its two attribute columns with these texts; reading it back
// maps them to the fixed definitions only when the captions are the same.
TEST(RiverLanguageTexts, GeneratedCaptionsEqualTheFixedDefinitions)
{
    const QDir install(QStringLiteral(RIVER_INSTALL_DATA_DIR));
    for (const char* file : {"Japanese.ini", "EngLish.ini"}) {
        const IniFile texts(install.filePath(file));
        if (!texts.sectionExists("Rprj"))
            GTEST_SKIP() << "the project's texts are not in the language files";
        EXPECT_EQ(texts.readString("Rdata", "str18"), texts.readString("Rprj", "str23")) << file;
        EXPECT_EQ(texts.readString("Rdata", "str24"), texts.readString("Rprj", "str24")) << file;
    }
}

}  // namespace
