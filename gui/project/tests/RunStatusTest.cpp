// The run-status files an engine run leaves beside its case: only status 0 is a good end; every
// other end names its status and the start of the engine's message, however large the files.
#include "TRProject.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

struct RunEnd {
    const char* name;
    std::optional<QByteArray> status;  // no file when empty
    QByteArray error;
    bool endedWell;
    QString failureStart;               // what the failure text starts with
    qsizetype failureMax;               // its longest length
};

const RunEnd kEnds[] = {
    {"StatusZero", QByteArray("0\n"), "", true, "", 0},
    {"StatusZeroWithSpaces", QByteArray("  0 \r\n"), "ignored", true, "", 0},
    {"StatusOne", QByteArray("1\n"), "Case.dat: line 4: bad\n", false,
     "status 1\nCase.dat: line 4: bad", 40},
    {"NoStatus", std::nullopt, "Segmentation fault\n", false, "status -\nSegmentation fault", 40},
    {"EmptyStatus", QByteArray(""), "", false, "status \n", 10},
    {"ZeroThenAFloodIsNoGoodEnd", QByteArray("0") + QByteArray(1 << 20, ' ') + "1", "", false,
     "status 0", 80},
    {"HugeErrorShowsItsStart", QByteArray("2\n"), QByteArray(8 << 20, 'x'), false,
     "status 2\nxxxx", 2100},
};

class EngineRunEnd : public testing::TestWithParam<RunEnd> {};

TEST_P(EngineRunEnd, IsReadFromTheCaseFolder)
{
    const RunEnd& e = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString caseDir = dir.path() + "/";
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(caseDir + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    if (e.status)
        write("Engine.status", *e.status);
    write("Engine.err", e.error);
    QString failure;
    EXPECT_EQ(TRProject::EngineEndedWell(caseDir, failure), e.endedWell);
    if (e.endedWell)
        EXPECT_TRUE(failure.isEmpty()) << failure.left(80).toStdString();
    else
        EXPECT_TRUE(failure.startsWith(e.failureStart)) << failure.left(80).toStdString();
    EXPECT_LE(failure.size(), e.failureMax);
}

INSTANTIATE_TEST_SUITE_P(
    Files, EngineRunEnd, testing::ValuesIn(kEnds),
    [](const testing::TestParamInfo<RunEnd>& info) { return std::string(info.param.name); });

} // namespace
