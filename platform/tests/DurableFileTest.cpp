/*
 * Checks that the file writers and commit sets leave either the old content or the new when the
 * disk fills, a sync or rename fails, or the process is killed. A fault plan stays in force until
 * replaced, so the tests clear it before they read files back. The Writers tests run once for each
 * row of kWriters, while the Sets tests share four files, a journal and a base folder. The last
 * tests cover locks and links at a log's path.
 */
#include "DurableFile.h"
#include "IniFile.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <random>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace veks::files;

namespace {

// A file that cannot be opened gives a marker text, so a comparison can tell it from an empty
// file.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Hidden and system entries are listed too, so a leftover temporary file with a dot name or a
// broken link would show up.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System
                                      | QDir::Hidden,
                                  QDir::Name);
}

// A writer of the family given a target and the whole content it is to hold.
struct WriterCase {
    const char* name;
    std::function<bool(const QString& path, const QByteArray& bytes)> write;
};

// Fixtures that run the copy writer must set this before it is called.
QString source;   // for the copy writer: a file holding the new content

const WriterCase kWriters[] = {
    {"WriteBytes", [](const QString& p, const QByteArray& b) { return writeBytes(p, b); }},
    {"CrLfWriter",
     [](const QString& p, const QByteArray& b) {
         CrLfWriter w;
         for (const QByteArray& line : b.split('\n'))
             w.line(QString::fromLatin1(line));
         return w.save(p);
     }},
    {"ReplaceWhole",
     [](const QString& p, const QByteArray& b) {
         return ReplaceWhole(p.toStdString(), std::string_view(b.constData(), size_t(b.size())));
     }},
    {"ReplacingFileWithSeek",
     [](const QString& p, const QByteArray& b) {
         ReplacingFile f;
         // The head is written last, as the clip and document writers do.
         const qint64 head = std::min<qint64>(8, b.size());
         // Spaces hold the place of the head until the rest is written, then the seek goes back to
         // fill it in. For "new" the head is all 3 bytes and the middle write is empty, which
         // still counts as success.
         return f.openFor(p) && f.write(QByteArray(head, ' ')) == head
                && f.write(b.mid(head)) == b.size() - head && f.seek(0)
                && f.write(b.left(head)) == head && f.commit();
     }},
    {"CopyWhole",
     [](const QString& p, const QByteArray& b) {
         QFile s(source);
         if (!s.open(QIODevice::WriteOnly) || s.write(b) != b.size())
             return false;
         // Closing flushes QFile's buffer; without it the copy could read a source that is still
         // short.
         s.close();
         return copyFileDurably(source, p);
     }},
};

// The new content: large enough to pass the sizes where buffered writers change their ways.
QByteArray newContent(const char* writer)
{
    QByteArray bytes;
    for (int i = 0; bytes.size() < 20000; ++i)
        bytes += QByteArray("line ") + QByteArray::number(i) + " of " + writer + "\n";
    bytes.chop(1);
    return bytes;
}

// CrLfWriter ends every line, the last one too: "a\nb" becomes "a\r\nb\r\n" and "new" becomes
// "new\r\n". The other writers keep the bytes as given.
QByteArray expected(const char* writer, const QByteArray& bytes)
{
    if (QByteArray(writer) != "CrLfWriter")
        return bytes;
    QByteArray crlf = bytes;
    crlf.replace("\n", "\r\n");
    return crlf + "\r\n";
}

// Starts each test with the old Surface.csv alone in its folder. The copy source lies one level
// up, so a listing of the folder shows just the target and whatever a writer left behind.
class Writers : public ::testing::TestWithParam<WriterCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.filePath("data");
        ASSERT_TRUE(QDir().mkpath(folder));
        target = folder + "/Surface.csv";
        source = dir.filePath("source.bin");
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(oldContent);
    }
    // A failed ASSERT leaves a test early, so the plan is cleared here as well, before it can
    // reach the next test.
    void TearDown() override { SetFaultPlan({}); }

    QTemporaryDir dir;
    QString folder;
    QString target;
    const QByteArray oldContent = "old content\r\n";
};

// The offsets fall on both sides of 4096 and 16384, and the last one lets through everything but
// the final byte. That one is taken from the expected output, as CrLfWriter writes more bytes than
// it is given. The write at the end shows that the same target can be replaced once the fault is
// gone.
TEST_P(Writers, FullDiskAtAnyOffsetKeepsTheOldFileAndReportsFailure)
{
    const QByteArray bytes = newContent(GetParam().name);
    const QByteArray written = expected(GetParam().name, bytes);
    for (long long offset : {0LL, 1LL, 100LL, 4095LL, 4096LL, 8192LL, 16383LL, 16384LL,
                             static_cast<long long>(written.size()) - 1}) {
        SetFaultPlan({offset, -1, -1});
        EXPECT_FALSE(GetParam().write(target, bytes)) << offset;
        SetFaultPlan({});
        EXPECT_EQ(readAll(target), oldContent) << offset;
        // A writer that fails must also remove its temporary file.
        EXPECT_EQ(entries(folder), QStringList{"Surface.csv"}) << offset;
    }
    ASSERT_TRUE(GetParam().write(target, bytes));
    EXPECT_EQ(readAll(target), written);
}

TEST_P(Writers, FailedSyncOrRenameKeepsTheOldFile)
{
    const QByteArray bytes = newContent(GetParam().name);
    // A -1 leaves a fault off and a 0 fails the first call of its kind, so one plan stops the
    // rename and the other the sync.
    for (FaultPlan plan : {FaultPlan{-1, 0, -1}, FaultPlan{-1, -1, 0}}) {
        SetFaultPlan(plan);
        EXPECT_FALSE(GetParam().write(target, bytes));
        SetFaultPlan({});
        EXPECT_EQ(readAll(target), oldContent);
        EXPECT_EQ(entries(folder), QStringList{"Surface.csv"});
    }
}

TEST_P(Writers, LinkAtTheTargetIsReplacedAndItsTargetKept)
{
    const QString outside = dir.filePath("outside.txt");
    // The old file moves outside the folder and a link takes its place. A writer that followed the
    // link would change outside.txt.
    QFile::rename(target, outside);
    ASSERT_TRUE(QFile::link(outside, target));
    ASSERT_TRUE(GetParam().write(target, "new"));
    EXPECT_EQ(readAll(outside), oldContent);
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    EXPECT_EQ(readAll(target), expected(GetParam().name, "new"));
}

// A file cannot be renamed over a folder, so the write has to fail, keep the folder and leave no
// temporary file beside it.
TEST_P(Writers, FolderAtTheTargetIsRefused)
{
    ASSERT_TRUE(QFile::remove(target));
    ASSERT_TRUE(QDir().mkpath(target));
    EXPECT_FALSE(GetParam().write(target, "new"));
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_EQ(entries(folder), QStringList{"Surface.csv"});
}

// The row's name becomes part of the test name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Family, Writers, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

// A file system that really fills: a small tmpfs, where the machine lets us mount one.
class SmallFileSystem : public ::testing::Test {
protected:
    void SetUp() override
    {
        mountPoint = dir.filePath("small");
        QDir().mkpath(mountPoint);
        // Mounting usually needs special rights. When it fails the test is skipped, and mounted
        // stays false so that TearDown does not unmount.
        if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0,
                    "size=64k") != 0)
            GTEST_SKIP() << "no tmpfs can be mounted here";
        mounted = true;
    }
    // Runs before dir is destroyed, so the mount is gone by the time the temporary folder is
    // deleted.
    void TearDown() override
    {
        if (mounted)
            ::umount(QFile::encodeName(mountPoint).constData());
    }
    QTemporaryDir dir;
    QString mountPoint;
    bool mounted = false;
};

TEST_F(SmallFileSystem, EveryWriterKeepsTheOldFileWhenTheDiskFills)
{
    const QString target = mountPoint + "/Surface.csv";
    // The source lies outside the small file system, so for the copy writer it is the copy that
    // runs out of room: 100 KiB cannot fit into 64.
    source = dir.filePath("source.bin");
    const QByteArray big(100 * 1024, 'x');
    for (const WriterCase& writer : kWriters) {
        ASSERT_TRUE(writeBytes(target, "old")) << writer.name;
        EXPECT_FALSE(writer.write(target, big)) << writer.name;
        EXPECT_EQ(readAll(target), "old") << writer.name;
        EXPECT_EQ(entries(mountPoint), QStringList{"Surface.csv"}) << writer.name;
    }
}

TEST(IniFileWrite, FullDiskKeepsTheOldSettings)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("VekS.ini");
    ASSERT_TRUE(writeBytes(path, "[System]\r\nKey=old\r\n"));
    IniFile ini(path);
    // Writing stops at byte 5, well short of the 19 bytes the settings take.
    SetFaultPlan({5, -1, -1});
    EXPECT_FALSE(ini.writeString("System", "Key", "new"));
    SetFaultPlan({});
    EXPECT_EQ(readAll(path), "[System]\r\nKey=old\r\n");
}

// Begins with four files that all hold "old". They are written while no CommitSet exists, so they
// are replaced at once and not staged.
class Sets : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The names are appended directly, so base has to end in a slash.
        base = dir.path().toStdString() + "/";
        QDir().mkpath(dir.filePath("p.file/Case1"));
        for (const char* name : kNames)
            ASSERT_TRUE(ReplaceWhole(base + name, "old"));
    }
    void TearDown() override { SetFaultPlan({}); }
    std::string journal() const { return base + "p.file/Save.journal"; }
    bool writeAll(const std::string& text)
    {
        bool ok = true;
        // ReplaceWhole stands before "&& ok" so that a failure does not keep the later files from
        // being tried. Adding the name gives each file its own content, which would reveal swapped
        // files.
        for (const char* name : kNames)
            ok = ReplaceWhole(base + name, text + name) && ok;
        return ok;
    }
    // Every file of the set holds the same save: "old" or the given text.
    void expectWhole(const std::string& text)
    {
        // The first file decides which save the others must match, so a mixture fails whichever
        // way it falls.
        const QByteArray first = readAll(QString::fromStdString(base + kNames[0]));
        const bool isOld = first == "old";
        for (const char* name : kNames) {
            EXPECT_EQ(readAll(QString::fromStdString(base + name)),
                      isOld ? QByteArray("old") : QByteArray((text + name).c_str()))
                << name;
        }
        // Case.dat alone in its folder means no staged copy is left there, and a missing journal
        // means there is nothing more to recover.
        EXPECT_EQ(entries(dir.filePath("p.file/Case1")), QStringList{"Case.dat"});
        EXPECT_FALSE(QFile::exists(QString::fromStdString(journal())));
    }

    static constexpr const char* kNames[] = {"p.file/Surface.csv", "p.file/Case1/Case.dat",
                                             "p.file/Surface.txt", "p.vek"};
    QTemporaryDir dir;
    std::string base;
};

TEST_F(Sets, CommitReplacesTheWholeSet)
{
    CommitSet set(journal(), base);
    ASSERT_TRUE(writeAll("new "));
    // Staged only: nothing is replaced before the commit.
    EXPECT_EQ(readAll(QString::fromStdString(base + "p.vek")), "old");
    ASSERT_TRUE(set.commit());
    expectWhole("new ");
    // expectWhole accepts a set that is still old, so the new content is checked separately.
    EXPECT_EQ(readAll(QString::fromStdString(base + "p.vek")), "new p.vek");
}

TEST_F(Sets, AnyFailedFileCommitsNothingAndNamesEveryFailedFile)
{
    // The offset runs on across the files: "new p.file/Surface.csv" takes 22 bytes, so 30 falls
    // inside the second file, while 0, 5 and 20 fall inside the first.
    for (long long offset : {0LL, 5LL, 20LL, 30LL}) {
        CommitSet set(journal(), base);
        SetFaultPlan({offset, -1, -1});
        EXPECT_FALSE(writeAll("new "));
        SetFaultPlan({});
        // The fault is already cleared, so the refusal comes from the set remembering the earlier
        // failure.
        EXPECT_FALSE(set.commit());
        EXPECT_FALSE(set.failed().empty());
        for (const std::string& failed : set.failed())
            EXPECT_EQ(readAll(QString::fromStdString(failed)), "old");
        expectWhole("new ");
        EXPECT_EQ(readAll(QString::fromStdString(base + "p.vek")), "old");
    }
}

TEST_F(Sets, RenameFailingMidCommitIsFinishedByRecovery)
{
    for (int renames : {0, 1, 2, 3}) {
        // Puts "old" back into the four files, since the round before left them new.
        SetUp();
        {
            // The block ends the set before recovery starts, so its destructor must leave the
            // journal and the staged files in place.
            CommitSet set(journal(), base);
            ASSERT_TRUE(writeAll("new "));
            // The journal itself takes the first rename.
            SetFaultPlan({-1, renames + 1, -1});
            EXPECT_FALSE(set.commit());
            SetFaultPlan({});
        }
        EXPECT_TRUE(QFile::exists(QString::fromStdString(journal())));
        // With renames at 2, the journal and two files were renamed and the third failed; recovery
        // has to finish the remaining two.
        ASSERT_TRUE(RecoverCommit(journal(), base));
        expectWhole("new ");
        EXPECT_EQ(readAll(QString::fromStdString(base + "p.vek")), "new p.vek");
    }
}

TEST_F(Sets, JournalNamesLeavingTheBaseAreIgnored)
{
    ASSERT_TRUE(ReplaceWhole(base + "outside.staged~", "staged"));
    ASSERT_TRUE(ReplaceWhole(journal(), "VekS commit\n../outside\n/etc/passwd\nend\n"));
    EXPECT_TRUE(RecoverCommit(journal(), base));
    EXPECT_FALSE(QFile::exists(dir.filePath("outside")));
    // The set was not touched, so it must still read "old" and the text passed is not used. This
    // also checks that the journal was removed.
    expectWhole("");
}

// A child process commits numbered saves without end and is killed at a random moment; the
// set it leaves, once recovered, is always one whole save.
TEST_F(Sets, KilledCommitLeavesOneWholeSave)
{
    // The fixed seed repeats the same delays, though where a kill lands still depends on
    // scheduling.
    std::mt19937 random(26);
    for (int round = 0; round < 20; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child must not fall out of this loop, or it would carry on running the parent's
            // tests. SIGKILL ends it without any destructor or cleanup.
            for (int n = 0;; ++n) {
                CommitSet set(journal(), base);
                writeAll("save " + std::to_string(n) + " ");
                set.commit();
            }
        }
        ::usleep(std::uniform_int_distribution<int>(2000, 60000)(random));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // Recovery has to succeed wherever the kill fell, even when no journal had been written
        // yet.
        ASSERT_TRUE(RecoverCommit(journal(), base));
        const std::string first = readAll(QString::fromStdString(base + kNames[0])).toStdString();
        // Cuts the name off to get the save's prefix: "save 12 p.file/Surface.csv" gives "save 12
        // ", which the other three files must then share.
        const std::string save = first == "old" ? "" : first.substr(0, first.find(kNames[0]));
        // The staged leftovers of a save killed while staging are overwritten by the next one.
        for (const char* name : kNames)
            QFile::remove(QString::fromStdString(base + name + ".staged~"));
        expectWhole(save);
    }
}

// Both locks live in one process, so the second must be refused by its own handle and not merely
// by process.
TEST(Locks, SecondHolderIsToldAndFirstReleaseFreesTheLock)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("VekS.lock").toStdString();
    FileLock first, second;
    EXPECT_EQ(first.acquire(path), FileLock::Result::Held);
    EXPECT_EQ(second.acquire(path), FileLock::Result::HeldByOther);
    EXPECT_FALSE(second.held());
    first.release();
    EXPECT_EQ(second.acquire(path), FileLock::Result::Held);
    // A lock file that cannot be created, here for want of its folder, is reported differently
    // from one held by another.
    EXPECT_EQ(first.acquire(dir.filePath("missing/VekS.lock").toStdString()),
              FileLock::Result::Unavailable);
}

TEST(GrowingFile, LinkIsReplacedNotFollowed)
{
    QTemporaryDir dir;
    const QString outside = dir.filePath("outside.log");
    const QString log = dir.filePath("Solver.log");
    ASSERT_TRUE(writeBytes(outside, "kept"));
    ASSERT_TRUE(QFile::link(outside, log));
    // Opening through the link would put "run" into outside.log; the log must become a file of its
    // own.
    const int fd = OpenGrowing(log.toStdString());
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(WriteAll(fd, "run", 3));
    ::close(fd);
    EXPECT_EQ(readAll(outside), "kept");
    EXPECT_EQ(readAll(log), "run");
}

}  // namespace
