/*
 * Checks the installed language files instead of ones written by a test. Both must exist and hold
 * the same keys, str1 to str30 of section main must have a text in each, and the shipped choice
 * file must lead to a message. keySet reduces a file to a set of names, so that two files can be
 * subtracted from each other.
 */
#include "IniFile.h"
#include "LangText.h"
#include "LanguageFixture.h"
#include "ProgramDir.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

const QString installDir = QStringLiteral(VEKS_INSTALL_DATA_DIR);

QSet<QString> keySet(const IniFile& file)
{
    QSet<QString> keys;
    // Lookup ignores case, so names that differ only in case must count as the same key.
    for (const QString& section : file.sections())
        for (const QString& key : file.keys(section))
            keys.insert(section.toLower() + "/" + key.toLower());
    return keys;
}

TEST(InstalledLanguageFiles, BothLanguagesHoldTheSameKeys)
{
    const IniFile japanese(JoinPath(installDir, "Japanese.ini"));
    const IniFile english(JoinPath(installDir, "EngLish.ini"));
    ASSERT_TRUE(japanese.exists());
    ASSERT_TRUE(english.exists());
    const QSet<QString> ja = keySet(japanese);
    const QSet<QString> en = keySet(english);
    // Both differences are checked, since one alone would miss keys that just the other file has.
    EXPECT_TRUE((ja - en).isEmpty()) << "only Japanese: " << QStringList((ja - en).values())
                                                                .join(' ').toStdString();
    EXPECT_TRUE((en - ja).isEmpty()) << "only English: " << QStringList((en - ja).values())
                                                               .join(' ').toStdString();
}

TEST(InstalledLanguageFiles, MainWindowTextsArePresentInBothLanguages)
{
    for (const char* name : {"Japanese.ini", "EngLish.ini"}) {
        const IniFile file(JoinPath(installDir, name));
        for (int i = 1; i <= 30; ++i)
            EXPECT_FALSE(file.readString("main", QString("str%1").arg(i)).isEmpty())
                << name << " main str" << i;
    }
}

class InstalledChoice : public LanguageFixture {};

TEST_F(InstalledChoice, ShippedChoiceFileSelectsALanguageFileThatExists)
{
    // Replaces the temporary folder set by the fixture; its TearDown restores the program folder.
    SetLanguageFolder(installDir);
    EXPECT_FALSE(ReadLanguageSelect().isEmpty());
    EXPECT_FALSE(GetLangText("main", "str1").isEmpty());
}

}  // namespace
