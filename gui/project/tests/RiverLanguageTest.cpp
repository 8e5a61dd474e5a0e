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
        // Captions of the generated grid file are single cells: a blank would split them.
        for (const char* key : {"str18", "str24"})
            EXPECT_FALSE(texts.readString("Rdata", key).contains(' ')) << file << " " << key;
    }
}

}  // namespace
