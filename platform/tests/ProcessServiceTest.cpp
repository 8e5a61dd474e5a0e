/*
 * Runs small system programs through ProcessService and checks how they are started, followed and
 * ended. Start returns an identity that pairs the process id with its start time, and the other
 * calls take that identity instead of a bare id. Since a detached process ends in its own time,
 * the tests poll with waitFor before they look at the outcome.
 */
#include "ProcessService.h"
#include "TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Polls until the condition holds or about five seconds have passed.
template <typename Condition>
bool waitFor(Condition condition)
{
    for (int i = 0; i < 500; ++i) {
        if (condition())
            return true;
        QThread::msleep(10);
    }
    // 500 rounds of 10 ms make up the five seconds; this last look covers a change during the
    // final sleep.
    return condition();
}

TEST(ProcessService, ADetachedProgramRunsInItsFolderAndEndsWithoutInput)
{
    QTemporaryDir dir;
    // A program that read its input would wait here for ever; its input is the null device.
    const ProcessIdentity started = ProcessService::Start(
        "/bin/sh", {"-c", "read -r line; pwd > here.txt; sleep 1"}, dir.path());
    ASSERT_TRUE(started.valid());
    // The one-second sleep in the script keeps the process alive long enough for this check.
    EXPECT_EQ(ProcessService::ExitCode(started), ProcessService::StillActive);
    ASSERT_TRUE(waitFor([&] { return !ProcessService::IsAlive(started); }));
    EXPECT_EQ(ProcessService::ExitCode(started), 0);
    QStringList lines;
    ASSERT_TRUE(readTextLines(dir.filePath("here.txt"), lines));
    // Canonical paths resolve symbolic links, so a temporary folder reached through a link still
    // compares equal.
    EXPECT_EQ(QFileInfo(lines.value(0)).canonicalFilePath(),
              QFileInfo(dir.path()).canonicalFilePath());
}

TEST(ProcessService, AnIdentityDoesNotFollowItsIdToAnotherProcess)
{
    const ProcessIdentity self = ProcessService::Identify(QCoreApplication::applicationPid());
    ASSERT_TRUE(self.valid());
    EXPECT_TRUE(ProcessService::IsAlive(self));
    ProcessIdentity reused = self;
    // The same id with a start time one tick later stands for another process that was given the
    // id, and it must not count as alive.
    reused.StartTicks += 1;
    EXPECT_FALSE(ProcessService::IsAlive(reused));
    EXPECT_EQ(ProcessService::ExitCode(ProcessIdentity{}), 0);
}

TEST(ProcessService, MissingProgramsAreNotStartedAndWaitedRunsGiveTheirCode)
{
    QTemporaryDir dir;
    EXPECT_FALSE(ProcessService::Start(dir.filePath("none"), {}, dir.path()).valid());
    // A program that cannot be started gives -1, while one that ran gives its own exit code, here
    // 3.
    EXPECT_EQ(ProcessService::Run(dir.filePath("none"), {}, dir.path()), -1);
    EXPECT_EQ(ProcessService::Run("/bin/sh", {"-c", "exit 3"}, dir.path()), 3);
}

TEST(ProcessService, TerminateEndsARunningProcess)
{
    QTemporaryDir dir;
    // Thirty seconds is far longer than the polling, so an end seen here comes from Terminate.
    const ProcessIdentity started = ProcessService::Start("/bin/sleep", {"30"}, dir.path());
    ASSERT_TRUE(started.valid());
    EXPECT_TRUE(ProcessService::Terminate(started));
    EXPECT_TRUE(waitFor([&] { return !ProcessService::IsAlive(started); }));
    EXPECT_FALSE(ProcessService::Terminate(started));
}

}  // namespace
