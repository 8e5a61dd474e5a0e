/*
 * Checks how pipe-separated dialog filters are turned into Qt's form, with one test body run over
 * a table of inputs and expected texts.
 */
#include "FileDialogTexts.h"

#include <gtest/gtest.h>

namespace {

struct FilterCase {
    const char* name;
    const char* filter;
    const char* expected;
};

class QtFilterCases : public ::testing::TestWithParam<FilterCase> {};

TEST_P(QtFilterCases, PipeFiltersBecomeQtFilters)
{
    const FilterCase& c = GetParam();
    EXPECT_EQ(FileDialogTexts::qtFilter(QString::fromUtf8(c.filter)),
              QString::fromUtf8(c.expected));
}

// "*.*" becomes "*" and the semicolon between patterns a blank. A description that already shows
// its patterns does not get them twice, and a text already in Qt's form stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, QtFilterCases,
    ::testing::Values(
        FilterCase{"DescriptionWithPatterns", "Project (*.vek)|*.vek", "Project (*.vek)"},
        FilterCase{"DescriptionWithoutPatterns", "Sections|*.csv|All files|*.*",
                   "Sections (*.csv);;All files (*)"},
        FilterCase{"SeveralPatterns", "Images|*.bmp;*.jpg", "Images (*.bmp *.jpg)"},
        FilterCase{"JapaneseDescription", "断面データ|*.csv", "断面データ (*.csv)"},
        FilterCase{"QtFormPasses", "Text (*.txt);;All (*)", "Text (*.txt);;All (*)"},
        FilterCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
