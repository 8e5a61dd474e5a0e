#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

// A process we started, told apart from a later one that reuses its id by its start time.
struct ProcessIdentity {
    int64_t Pid = 0;
    uint64_t StartTicks = 0;   // start time in clock ticks after boot (/proc/<pid>/stat)
    bool valid() const { return Pid > 0; }
};

// Starting and watching outside programs: detached or waited for, in a folder of the caller's
// choice, with standard input on the null device so that no program waits for a person
// unless it runs in a terminal of its own. Exit codes follow the callers' convention: 259
// while the process still runs.
class ProcessService {
public:
    static constexpr int StillActive = 259;

    // Starts the program detached; an invalid identity when it could not be started.
    static ProcessIdentity Start(const QString& program, const QStringList& arguments,
                                 const QString& folder);
    // Starts the program and waits for its end without a time limit; its exit code, or -1
    // when it could not be started or crashed. With errors, its standard error is kept there.
    static int Run(const QString& program, const QStringList& arguments, const QString& folder,
                   QByteArray* errors = nullptr);

    // The identity of a running process by its id; invalid when there is none.
    static ProcessIdentity Identify(int64_t pid);
    // True while that very process runs (not a zombie, not a newer one with its id).
    static bool IsAlive(const ProcessIdentity& process);
    // StillActive while the process runs, 0 once it has ended or when it never started.
    static int ExitCode(const ProcessIdentity& process);
    // Ends a running process; true when it was running and has been told to end.
    static bool Terminate(const ProcessIdentity& process);

    // The full path of a program found on PATH, or empty.
    static QString FindOnPath(const QString& name);
    // True for a file that this user may run.
    static bool IsExecutableFile(const QString& path);
};
