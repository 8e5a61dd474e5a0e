#include "DurableFile.h"
#include "LineFile.h"
#include "OutputError.h"
#include "ReplaceFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/mount.h>
#include <unistd.h>

using namespace veks::engines;

namespace {

namespace fs = std::filesystem;

class ReplaceFileSet : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/replace-test-XXXXXX";
        dir = ::mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }
    std::string read(const char* name) const
    {
        std::ifstream in(dir / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path dir;
};

TEST_F(ReplaceFileSet, ReplacesEveryFileOfTheSet)
{
    ReplaceFile(path("a"), "old a");
    ReplaceFiles({{path("a"), "new a"}, {path("b"), "new b"}});
    EXPECT_EQ(read("a"), "new a");
    EXPECT_EQ(read("b"), "new b");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST_F(ReplaceFileSet, TargetThatIsNoFileLeavesEveryOldFile)
{
    ReplaceFile(path("a"), "old a");
    fs::create_directory(dir / "b");
    EXPECT_THROW(ReplaceFiles({{path("a"), "new a"}, {path("b"), "new b"}}), OutputError);
    EXPECT_EQ(read("a"), "old a");
    EXPECT_TRUE(fs::is_directory(dir / "b"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST_F(ReplaceFileSet, UnwritableFolderThrowsNamingTheFile)
{
    try {
        ReplaceFiles({{path("missing/a"), "a"}});
        FAIL();
    } catch (const OutputError& e) {
        EXPECT_NE(std::string(e.what()).find(path("missing/a")), std::string::npos);
    }
}

TEST_F(ReplaceFileSet, FullDiskAtAnyOffsetKeepsEveryOldFile)
{
    ReplaceFiles({{path("a"), "old a"}, {path("b"), "old b"}});
    const std::string big(10000, 'x');
    for (long long offset : {0LL, 1LL, 4096LL, 9999LL, 10000LL, 19999LL}) {
        veks::files::SetFaultPlan({offset, -1, -1});
        EXPECT_THROW(ReplaceFiles({{path("a"), big}, {path("b"), big}}), OutputError) << offset;
        veks::files::SetFaultPlan({});
        EXPECT_EQ(read("a"), "old a") << offset;
        EXPECT_EQ(read("b"), "old b") << offset;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
    }
}

TEST_F(ReplaceFileSet, LinksAreReplacedNotFollowed)
{
    ReplaceFile(path("outside"), "kept");
    fs::create_symlink(path("outside"), dir / "Case.out");
    fs::create_symlink(path("outside"), dir / "Solver.txt");
    ReplaceFile(path("Case.out"), "result");
    LineFile log(path("Solver.txt"));
    log.line("run");
    EXPECT_TRUE(log.close());
    EXPECT_EQ(read("outside"), "kept");
    EXPECT_EQ(read("Case.out"), "result");
    EXPECT_EQ(read("Solver.txt"), "run\r\n");
    EXPECT_FALSE(fs::is_symlink(dir / "Case.out"));
}

TEST_F(ReplaceFileSet, LineFileReportsAFullDisk)
{
    veks::files::SetFaultPlan({100, -1, -1});
    LineFile file(path("Case.out"));
    for (int i = 0; i < 1000; ++i)
        file.line("a line of the result");
    EXPECT_FALSE(file.close());
    veks::files::SetFaultPlan({});
}

// A file system that really fills, where the machine lets us mount a small tmpfs.
TEST_F(ReplaceFileSet, SmallFileSystemKeepsTheOldFileAndReportsTheFullDisk)
{
    const fs::path small = dir / "small";
    fs::create_directory(small);
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    struct Unmount {
        const fs::path& at;
        ~Unmount() { ::umount(at.c_str()); }
    } unmount{small};
    const std::string target = (small / "Case.out").string();
    const std::string big(100 * 1024, 'x');
    ReplaceFile(target, "old");
    EXPECT_THROW(ReplaceFile(target, big), OutputError);
    EXPECT_THROW(ReplaceFiles({{target, big}}), OutputError);
    EXPECT_EQ(read("small/Case.out"), "old");
    LineFile file((small / "Solver.txt").string());
    for (int i = 0; i < 10000; ++i)
        file.line("a line of the console output");
    EXPECT_FALSE(file.close());
}

}  // namespace
