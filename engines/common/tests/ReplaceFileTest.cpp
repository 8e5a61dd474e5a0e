#include "OutputError.h"
#include "ReplaceFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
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

}  // namespace
