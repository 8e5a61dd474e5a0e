/*
 * Runs the folder helper on real temporary directories and checks the outcome with stat and file
 * lookups. The prepare call meets a missing folder, one it made earlier, a symbolic link and a
 * plain file, while removeSnapshots meets matching names, near misses and a subdirectory.
 */
#include "SnapshotFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(SnapshotFolder, CreatesPrivateFolderAndNarrowsOurOwn)
{
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("snap");
    ASSERT_TRUE(SnapshotFolder::prepare(folder));
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Widening the mode by hand gives the second prepare call something to undo: it must accept
    // the existing folder and bring it back to 0700.
    chmod(QFile::encodeName(folder).constData(), 0755);
    ASSERT_TRUE(SnapshotFolder::prepare(folder));
    ASSERT_EQ(stat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(SnapshotFolder, RefusesSymbolicLinkAndPlainFile)
{
    QTemporaryDir tmp;
    // The target is a real directory, so a check that followed the link would wrongly accept it.
    QDir(tmp.path()).mkdir("target");
    const QString link = tmp.filePath("link");
    ASSERT_TRUE(QFile::link(tmp.filePath("target"), link));
    QString reason;
    EXPECT_FALSE(SnapshotFolder::prepare(link, &reason));
    EXPECT_FALSE(reason.isEmpty());

    const QString file = tmp.filePath("file");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(SnapshotFolder::prepare(file));
}

TEST(SnapshotFolder, RemovesOnlySnapshotFiles)
{
    QTemporaryDir tmp;
    const QStringList snapshots{"calcdata0.csv", "calcdata12.txt", "Surface3.csv"};
    // Near misses: no number, an extra suffix, and a letter where the number belongs.
    const QStringList others{"notes.txt", "calcdata.csv", "Surface3.csv.bak", "Surfacex.csv"};
    for (const QString& name : snapshots + others) {
        QFile f(tmp.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The name fits the snapshot pattern, but a directory must survive.
    QDir(tmp.path()).mkdir("calcdata5.csv");
    SnapshotFolder::removeSnapshots(tmp.path());
    for (const QString& name : snapshots)
        EXPECT_FALSE(QFile::exists(tmp.filePath(name))) << name.toStdString();
    for (const QString& name : others)
        EXPECT_TRUE(QFile::exists(tmp.filePath(name))) << name.toStdString();
    EXPECT_TRUE(QDir(tmp.filePath("calcdata5.csv")).exists());
}

TEST(SnapshotFolder, PathIsPerUser)
{
    EXPECT_TRUE(SnapshotFolder::path().contains(QStringLiteral("VekSTemp-")));
}
