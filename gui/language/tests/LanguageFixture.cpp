/*
 * Points the language lookup at a temporary folder for one test and back to the program folder
 * afterwards, and writes the files that the lookup reads.
 */
#include "LanguageFixture.h"

#include "LangText.h"
#include "TextFile.h"

#include <QStringList>

void LanguageFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    SetLanguageFolder(m_dir.path());
}

void LanguageFixture::TearDown()
{
    SetLanguageFolder(QString());
}

void LanguageFixture::writeChoice(const QString& select)
{
    writeFile("EJSel.ini", {"[Language]", "Select=" + select});
}

void LanguageFixture::writeFile(const QString& name, const QStringList& lines)
{
    ASSERT_TRUE(writeTextLinesCrLf(m_dir.filePath(name), lines));
}
