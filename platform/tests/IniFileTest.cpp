/*
 * Checks IniFile against real files, both through its own readers and by comparing the raw bytes
 * left on disk. Each test gets a fresh temporary folder from the fixture, writes a starting file
 * with plain newlines and edits it through IniFile. The expected bytes use CRLF throughout,
 * because a save rewrites the line ends of untouched lines too. The last tests cover WriteScope,
 * which holds edits back until it commits or ends.
 */
#include "IniFile.h"
#include "TextFile.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    // The file name is fixed, so a second call within one test replaces the first file. The check
    // is an EXPECT because ASSERT cannot be used in a function that returns a value.
    QString write(const QByteArray& content)
    {
        const QString path = dir.filePath("test.ini");
        EXPECT_TRUE(writeBytes(path, content));
        return path;
    }
    QByteArray read(const QString& path)
    {
        QByteArray bytes;
        EXPECT_TRUE(readBytes(path, bytes));
        return bytes;
    }
    QTemporaryDir dir;
};

TEST_F(IniFileTest, ReadsWithoutRegardToCaseAndTrimsValues)
{
    const QString path = write("[Main]\nSelect =  1  \nName=a b\n");
    IniFile ini(path);
    EXPECT_EQ(ini.readString("main", "SELECT"), "1");
    EXPECT_EQ(ini.readInteger("MAIN", "select", -1), 1);
    EXPECT_EQ(ini.readString("Main", "name"), "a b");
    EXPECT_EQ(ini.readString("Main", "missing", "dflt"), "dflt");
    // The value "a b" is present but is no number, so the default 7 comes back just as for a
    // missing key.
    EXPECT_EQ(ini.readInteger("Main", "name", 7), 7);
}

TEST_F(IniFileTest, ListsKeysInFileOrder)
{
    IniFile ini(write("[S]\r\nz=1\r\na=2\r\nm=3\r\n[T]\r\n"));
    EXPECT_EQ(ini.keys("s"), QStringList({"z", "a", "m"}));
    // T holds no keys and still counts as a section.
    EXPECT_EQ(ini.sections(), QStringList({"S", "T"}));
    EXPECT_TRUE(ini.sectionExists("t"));
    EXPECT_FALSE(ini.valueExists("T", "z"));
}

TEST_F(IniFileTest, WriteKeepsUnknownSectionsKeysAndOrder)
{
    const QString path = write("; comment\n[Known]\nA=1\nB=2\n\n[Unknown]\nX=keep me\n");
    IniFile ini(path);
    // The key is found without regard to case, but the file keeps its own spelling: the line
    // becomes B=20, not b=20.
    ASSERT_TRUE(ini.writeString("known", "b", "20"));
    // A new key goes after the last key of its section, so C=3 lands before the blank line that
    // separates [Known] from [Unknown].
    ASSERT_TRUE(ini.writeString("Known", "C", "3"));
    ASSERT_TRUE(ini.writeInteger("New", "N", 5));
    EXPECT_EQ(read(path),
              "; comment\r\n[Known]\r\nA=1\r\nB=20\r\nC=3\r\n\r\n[Unknown]\r\nX=keep me\r\n"
              "[New]\r\nN=5\r\n");

    // A second object has to load the file itself, which shows that the edits are on disk and not
    // just in the first object.
    IniFile again(path);
    EXPECT_EQ(again.readString("KNOWN", "b"), "20");
    EXPECT_EQ(again.readInteger("new", "n", 0), 5);
}

TEST_F(IniFileTest, AnotherParserSeesTheSameSectionsAndKeys)
{
    const QString path = write("; made by hand\n[Unknown]\nX=keep me\n\n[PlugIn1]\nType=1\n");
    IniFile ini(path);
    ASSERT_TRUE(ini.writeString("System", "Engine", "VekSolver"));
    ASSERT_TRUE(ini.writeInteger("PlugIn1", "Type", 0));
    ASSERT_TRUE(ini.writeFloat("PlugIn1", "Scale", 2.5));

    // Both readers are created after the last write, so they start from the same finished file.
    IniFile mine(path);
    QSettings other(path, QSettings::IniFormat);
    QStringList sections = mine.sections();
    // QSettings lists groups sorted, while sections() keeps file order: Unknown, PlugIn1, System
    // has to become PlugIn1, System, Unknown before the two can match.
    sections.sort();
    EXPECT_EQ(other.childGroups(), sections);
    EXPECT_EQ(sections.size(), 3);
    for (const QString& section : sections) {
        other.beginGroup(section);
        QStringList keys = mine.keys(section);
        keys.sort();   // the other parser lists them sorted
        EXPECT_EQ(other.childKeys(), keys) << section.toStdString();
        for (const QString& key : mine.keys(section))
            EXPECT_EQ(other.value(key).toString(), mine.readString(section, key));
        other.endGroup();
    }
    EXPECT_EQ(mine.readString("unknown", "x"), "keep me");
    EXPECT_EQ(mine.readFloat("PlugIn1", "Scale", 0), 2.5);
}

TEST_F(IniFileTest, EraseAndDelete)
{
    const QString path = write("[A]\nk=1\nj=2\n[B]\nk=1\n");
    IniFile ini(path);
    ini.deleteKey("a", "K");
    ini.eraseSection("b");
    EXPECT_EQ(read(path), "[A]\r\nj=2\r\n");
}

TEST_F(IniFileTest, MissingFileReadsDefaultsAndUnwritableFileReportsFailure)
{
    IniFile missing(dir.filePath("none.ini"));
    EXPECT_FALSE(missing.exists());
    EXPECT_EQ(missing.readString("a", "b", "x"), "x");

    IniFile unwritable(dir.filePath("no/such/folder/x.ini"));
    EXPECT_FALSE(unwritable.writeString("a", "b", "c"));
}

TEST_F(IniFileTest, RepeatedNamesFindTheFirstOneEvenAfterEdits)
{
    // Section S appears twice, differing only in case, and its first copy holds k twice. Lookups
    // settle on the first copy and the first key, hence "1".
    const QString path = write("[S]\nk=1\nK=2\n\n[s]\nk=3\n[T]\nx=1\n");
    IniFile ini(path);
    EXPECT_EQ(ini.readString("S", "k"), "1");
    ASSERT_TRUE(ini.writeString("s", "new", "n"));
    // One delete removes both k=1 and K=2. The k=3 in the second [s] stays in the file but is not
    // found, because the search stops at the first section of that name.
    ASSERT_TRUE(ini.deleteKey("S", "k"));
    EXPECT_FALSE(ini.valueExists("S", "K"));
    EXPECT_EQ(ini.readString("S", "new"), "n");
    ASSERT_TRUE(ini.eraseSection("t"));
    // T was just erased, so this write creates it anew at the end, without the old x=1.
    ASSERT_TRUE(ini.writeString("T", "y", "2"));
    EXPECT_EQ(read(path), "[S]\r\nnew=n\r\n\r\n[s]\r\nk=3\r\n[T]\r\ny=2\r\n");
}

TEST_F(IniFileTest, WriteScopeSavesOnceAtItsEndWithTheSameBytes)
{
    const QByteArray original("; c\n[A]\nk=1\n\n[B]\nz=0\n");
    const QString through = write(original);
    {
        // These edits run without a scope and give the reference bytes for the grouped run below.
        IniFile ini(through);
        ini.writeString("a", "k", "2");
        ini.writeInteger("B", "n", 3);
        ini.writeString("C", "x", "y");
        ini.deleteKey("b", "z");
    }
    const QByteArray expected = read(through);

    const QString grouped = dir.filePath("grouped.ini");
    ASSERT_TRUE(writeBytes(grouped, original));
    IniFile ini(grouped);
    {
        IniFile::WriteScope outer(ini);
        // Scopes may nest. The inner commit returns true without touching the file, since the
        // outer scope is still open; the bytes change only when the block ends.
        IniFile::WriteScope inner(ini);
        EXPECT_TRUE(ini.writeString("a", "k", "2"));
        EXPECT_TRUE(ini.writeInteger("B", "n", 3));
        EXPECT_TRUE(inner.commit());
        EXPECT_TRUE(ini.writeString("C", "x", "y"));
        EXPECT_TRUE(ini.deleteKey("b", "z"));
        EXPECT_EQ(read(grouped), original);
    }
    EXPECT_EQ(read(grouped), expected);
}

TEST_F(IniFileTest, WriteScopeReportsAFileThatCannotBeWritten)
{
    IniFile ini(dir.filePath("no/such/folder/x.ini"));
    IniFile::WriteScope scope(ini);
    // Inside a scope the write only changes what is held in memory and so succeeds; the missing
    // folder shows up at commit.
    EXPECT_TRUE(ini.writeString("a", "b", "c"));
    EXPECT_FALSE(scope.commit());
}

}  // namespace
