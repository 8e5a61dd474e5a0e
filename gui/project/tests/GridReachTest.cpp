#include "GridTestProject.h"
#include "GridTestReach.h"

#include <QCryptographicHash>

namespace {

struct ReachCase {
    const char* name;
    bool perRange;
    const char* digest;  // SHA-256 of the three work files as the generator writes them
};

class GridReach : public GridProjectTest, public ::testing::WithParamInterface<ReachCase> {};

// The generated files of a long meandering reach stay byte for byte what they have been:
// fast paths of the resampling and of the number routines must not move a digit.
TEST_P(GridReach, WorkFilesKeepTheirBytes)
{
    FillMeanderReach(*project, 200);
    DivideMeanderReach(*project, 3, {2, 3, 3, 2}, GetParam().perRange);
    ASSERT_TRUE(project->GenerateGrid(*project->SurEdit->GenerateInfo));
    const QByteArray files = GeneratedWorkFiles(*project);
    EXPECT_EQ(QCryptographicHash::hash(files, QCryptographicHash::Sha256).toHex().toStdString(),
              GetParam().digest);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridReach,
    ::testing::Values(
        ReachCase{"Uniform", false,
                  "dd604bcd42764e8e9cb362d3d806bfb80f0f1b6358bfe48291d26cda15c87acd"},
        ReachCase{"PerRange", true,
                  "0b62e8ab854708bdd5e50afd984dfffe73d0fe66a828de63d30cd311e54d848a"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
