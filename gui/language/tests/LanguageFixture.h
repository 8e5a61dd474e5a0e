#pragma once

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A private language folder for one test: EJSel.ini and the two language files are written by
// the test, and the folder is handed back to the program folder when the test ends.
class LanguageFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes EJSel.ini with the given Select value.
    void writeChoice(const QString& select);
    // Writes a file of the folder from lines (joined with CR LF).
    void writeFile(const QString& name, const QStringList& lines);
    void writeJapanese(const QStringList& lines) { writeFile("Japanese.ini", lines); }
    void writeEnglish(const QStringList& lines) { writeFile("EngLish.ini", lines); }

    QTemporaryDir m_dir;
};
