/*
 * Checks the distance file, which pairs each section's grid row number with its distance. Each
 * case fills a project with sections and division ranges, has the file written to a temporary
 * folder, and compares its lines and line ends.
 */
#include "ProgramDir.h"
#include "RiverTestSupport.h"
#include "TMeshGenerateInfo.h"
#include "TRMeshData.h"
#include "TRProject.h"
#include "TRSurEdit.h"
#include "TextFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct DistanceRow {
    const char* name;
    std::vector<double> sections;   // [km]
    std::vector<int> split;
    std::vector<double> splitP2;    // [km]
    QStringList expected;
};

class DistanceFile : public testing::TestWithParam<DistanceRow> {};

TEST_P(DistanceFile, NumbersEachSectionByItsGridRow)
{
    QTemporaryDir tmp;
    // Set before the project is created and reset only after the inner block has destroyed it, so
    // the project never outlives its program folder setting.
    SetProgramDir(tmp.path() + "/");
    {
        TRProject p;
        for (double d : GetParam().sections)
            p.MeshData->AddSection(d);
        TMeshGenerateInfo& info = *p.SurEdit->GenerateInfo;
        // Sizes the range tables that the loop then fills by index.
        info.SetSplitNum(static_cast<int>(GetParam().split.size()));
        for (size_t r = 0; r < GetParam().split.size(); ++r) {
            info.Split[r] = GetParam().split[r];
            info.SplitP2[r] = GetParam().splitP2[r];
        }
        const QString path = tmp.path() + "/Distance.txt";
        ASSERT_TRUE(p.WriteDistanceFileTo(path, 1));
        QStringList lines;
        ASSERT_TRUE(readTextLines(path, lines));
        EXPECT_EQ(lines, GetParam().expected);
        // The last line must end in CRLF too, so the count equals the number of lines.
        EXPECT_EQ(ReadAll(path).count("\r\n"), GetParam().expected.size());
    }
    SetProgramDir(QString());
}

// Rows start at 1 and grow by the split of the range a stretch lies in. In TwoRanges the splits
// are 4 up to 1 km and 2 after it: 1, 5, 9, then 11, 13. Without ranges nothing is added and both
// sections stay at row 1.
INSTANTIATE_TEST_SUITE_P(
    HandOver, DistanceFile,
    testing::Values(
        DistanceRow{"TwoRanges", {0.0, 0.5, 1.0, 1.5, 2.0}, {4, 2}, {1.0, 2.0},
                    {"1,0", "5,0.5", "9,1", "11,1.5", "13,2"}},
        // Sections past the last range stay in it: no entry beyond the table is read.
        DistanceRow{"PastTheLastRange", {0.0, 1.0, 2.0, 3.0}, {3}, {1.0},
                    {"1,0", "4,1", "7,2", "10,3"}},
        DistanceRow{"NoRanges", {0.0, 0.25}, {}, {}, {"1,0", "1,0.25"}}),
    [](const testing::TestParamInfo<DistanceRow>& row) { return std::string(row.param.name); });

}  // namespace
