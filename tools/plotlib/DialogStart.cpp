/*
 * Starts the settings dialog as a child process from the folder of the running executable and
 * blocks until it ends.
 */
#include "DialogStart.h"

#include <cerrno>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace veks::plot {

std::string ProgramFolder()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // Falls back to the current folder if the link cannot be read.
    return error ? std::string(".") : exe.parent_path().string();
}

int SpawnDialogStart::run(const std::string& name)
{
    const std::string path = ProgramFolder() + "/" + name;
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0)
        return 127;
    int status = 0;
    // A signal may interrupt the wait while the dialog still runs, so that case waits again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return 127;
    }
    // A dialog ended by a signal has no exit code; 128 keeps the result non-zero.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

}  // namespace veks::plot
