/*
 * Starts programs and follows them through /proc. Identify() reads a process's start time,
 * IsAlive() compares it with the recorded one, and ExitCode() and Terminate() both rely on
 * IsAlive(), so a known start time keeps them off a later process with the same id.
 */
#include "ProcessService.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>

namespace {

// Fields of /proc/<pid>/stat after the command name, which may hold blanks and brackets.
QList<QByteArray> statFields(int64_t pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    // The name may itself hold ")", so only the last one ends it: "42 (a) b) S 1" yields fields
    // from "S" on.
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return {};
    return text.mid(close + 2).simplified().split(' ');
}

}  // namespace

ProcessIdentity ProcessService::Start(const QString& program, const QStringList& arguments,
                                      const QString& folder)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    process.setStandardInputFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (program.isEmpty() || !process.startDetached(&pid) || pid <= 0)
        return {};
    ProcessIdentity started = Identify(pid);
    // A program that ended at once leaves no entry; its id still tells the caller it ran.
    if (!started.valid())
        started.Pid = pid;
    return started;
}

int ProcessService::Run(const QString& program, const QStringList& arguments,
                        const QString& folder, QByteArray* errors)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setStandardInputFile(QProcess::nullDevice());
    // With errors, only standard output is passed through and standard error is kept for reading;
    // otherwise both go to this program's own streams.
    process.setProcessChannelMode(errors ? QProcess::ForwardedOutputChannel
                                         : QProcess::ForwardedChannels);
    process.start(program, arguments);
    // Blocks the calling thread without a time limit. On a failed start errors is left untouched.
    if (!process.waitForStarted(-1))
        return -1;
    process.waitForFinished(-1);
    if (errors)
        *errors = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

ProcessIdentity ProcessService::Identify(int64_t pid)
{
    if (pid <= 0)
        return {};
    const QList<QByteArray> fields = statFields(pid);
    // Field 3 of the file is the state, field 22 the start time.
    if (fields.size() < 20 || fields[0] == "Z" || fields[0] == "X")
        return {};
    bool ok = false;
    // The list begins at field 3, so field 22 sits at index 22 - 3 = 19; hence the demand for at
    // least 20 entries above.
    const uint64_t ticks = fields[19].toULongLong(&ok);
    if (!ok)
        return {};
    return {pid, ticks};
}

bool ProcessService::IsAlive(const ProcessIdentity& process)
{
    if (!process.valid())
        return false;
    const ProcessIdentity now = Identify(process.Pid);
    // Zero ticks is what Start() leaves when the program ended before it could be identified; then
    // the id alone decides.
    return now.valid() && (process.StartTicks == 0 || now.StartTicks == process.StartTicks);
}

int ProcessService::ExitCode(const ProcessIdentity& process)
{
    // The 0 says only that the process no longer runs, not that it succeeded.
    return IsAlive(process) ? StillActive : 0;
}

bool ProcessService::Terminate(const ProcessIdentity& process)
{
    if (!IsAlive(process))
        return false;
    // Success means that the signal was sent. A program can catch SIGTERM, so it may still be
    // running on return.
    return ::kill(static_cast<pid_t>(process.Pid), SIGTERM) == 0;
}

QString ProcessService::FindOnPath(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

bool ProcessService::IsExecutableFile(const QString& path)
{
    const QFileInfo info(path);
    // The file test matters because folders usually carry the execute permission too.
    return info.isFile() && info.isExecutable();
}
