/*
 * Installs a solver with its two settings files, or a single tool, from a source folder into a
 * target folder, then deletes them again. The fixture builds a throwaway tree with the sources in
 * "chosen/", and both sources and targets lie under that one root, so a test can check that a
 * deletion stops at its own folder. All sources carry one fixed old date, which tells a preserved
 * date from the time of the copy.
 */
#include "PluginFiles.h"
#include "TVeksPlugin.h"
#include "TextFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PluginFiles : public testing::Test {
protected:
    void SetUp() override
    {
        root = tmp.path() + "/";
        ASSERT_TRUE(QDir().mkpath(root + "chosen"));
        for (const char* name : {"VekSolver", "Case.dat", "AttrSet.txt"})
            Write(root + "chosen/" + name, name);
        // The order counts: executable, initial settings, attribute settings, matching ExePath,
        // InitSet and AttrSet of the installed item.
        files = {root + "chosen/VekSolver", root + "chosen/Case.dat", root + "chosen/AttrSet.txt"};
    }

    void Write(const QString& path, const QByteArray& bytes)
    {
        ASSERT_TRUE(writeBytes(path, bytes));
        // The date is set in a second open because writing the content would move it again.
        // ReadWrite keeps the content, which WriteOnly alone would truncate.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }

    QTemporaryDir tmp;
    QString root;
    EngineFiles files;
    const QDateTime old = QDateTime(QDate(2020, 5, 17), QTime(8, 30, 0));
};

TEST(PluginCaption, OnlyOnePathComponentNamesAFolder)
{
    // Blanks around or inside a name are accepted, but a name of blanks alone is refused below.
    for (const char* good : {"VekSolver", "bed solve", " mixsolve "})
        EXPECT_TRUE(IsValidPluginCaption(good)) << good;
    for (const char* bad : {"", "   ", "../x", "a/b", "a\\b", "..", "."})
        EXPECT_FALSE(IsValidPluginCaption(bad)) << bad;
    // The base path may come with or without its trailing slash; the result has one in both cases.
    EXPECT_EQ(EngineRoot("/p/", "1"), "/p/Solver/en/");
    EXPECT_EQ(EngineRoot("/p", "0"), "/p/Solver/jp/");
}

TEST_F(PluginFiles, RegistrationCopiesTheThreeFilesWithTheirDates)
{
    TVeksPluginItem item;
    QString failed;
    const QString folder = root + "Solver/jp/Mine/";
    ASSERT_TRUE(InstallEngineFiles(item, folder, files, &failed)) << failed.toStdString();
    EXPECT_EQ(item.ExePath, folder + "VekSolver");
    EXPECT_EQ(item.InitSet, folder + "Case.dat");
    EXPECT_EQ(item.AttrSet, folder + "AttrSet.txt");
    // The hour is written without a leading zero: 08:30 becomes "8:30:00".
    EXPECT_EQ(item.ExeDateTime, "2020/05/17 8:30:00");
    for (const QString& path : {item.ExePath, item.InitSet, item.AttrSet})
        EXPECT_EQ(QFileInfo(path).lastModified(), old) << path.toStdString();

    // Files already in their place are not copied and keep the record's dates.
    item.ExeDateTime = "kept";
    ASSERT_TRUE(InstallEngineFiles(item, folder, {item.ExePath, item.InitSet, item.AttrSet},
                                   &failed));
    EXPECT_EQ(item.ExeDateTime, "kept");
}

TEST_F(PluginFiles, AFailedCopyNamesTheFileAndRegistersNothing)
{
    TVeksPluginItem item;
    item.Caption = "Mine";
    // The third file is the missing one, so the empty paths below show that the item is not filled
    // in while the earlier files succeed.
    files.attrSet = root + "chosen/missing.txt";
    QString failed;
    EXPECT_FALSE(InstallEngineFiles(item, root + "Solver/jp/Mine", files, &failed));
    EXPECT_EQ(failed, files.attrSet);
    EXPECT_TRUE(item.ExePath.isEmpty());
    EXPECT_TRUE(item.InitSet.isEmpty());
}

TEST_F(PluginFiles, DeletingAnEngineRemovesOnlyItsOwnFolder)
{
    const QString engines = root + "Solver/jp/";
    TVeksPluginItem item;
    QString failed;
    ASSERT_TRUE(InstallEngineFiles(item, engines + "Mine", files, &failed));
    // A link in the folder to a folder outside it: the link goes, the outside stays.
    ASSERT_TRUE(QFile::link(root + "chosen", engines + "Mine/outside"));
    // This path leads to the existing Mine folder, so the refusal comes from the form of the name
    // and not from a missing target.
    EXPECT_FALSE(DeleteEngineFolder(engines, "../jp/Mine"));
    EXPECT_FALSE(DeleteEngineFolder(engines, "Missing"));
    ASSERT_TRUE(DeleteEngineFolder(engines, "Mine"));
    EXPECT_FALSE(QFileInfo::exists(engines + "Mine"));
    EXPECT_TRUE(QFileInfo(files.exe).isFile());
    EXPECT_TRUE(QFileInfo(engines).isDir());
}

TEST_F(PluginFiles, ToolsAreCopiedIntoTheirFolderAndDeletedOnlyFromIt)
{
    TVeksPluginItem tool;
    QString failed;
    ASSERT_TRUE(InstallToolFile(tool, root + "Post", files.exe, &failed));   // Post/ created
    EXPECT_EQ(tool.ExePath, root + "Post/VekSolver");
    // The file exists, so only its place outside the tool folder can make this fail.
    EXPECT_FALSE(DeleteToolFile(root + "Post", files.exe));   // not in the tool folder
    EXPECT_TRUE(QFileInfo(files.exe).isFile());
    EXPECT_TRUE(DeleteToolFile(root + "Post", tool.ExePath));
    EXPECT_FALSE(QFileInfo::exists(tool.ExePath));

    TVeksPluginItem broken;
    EXPECT_FALSE(InstallToolFile(broken, root + "Pre", root + "chosen/none", &failed));
    EXPECT_TRUE(broken.ExePath.isEmpty());
    EXPECT_EQ(failed, root + "chosen/none");
}

}  // namespace
