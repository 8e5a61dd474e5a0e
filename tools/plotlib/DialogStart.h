#pragma once

#include <string>

// Starts a plot program's settings dialog and waits for it. The program passes the real
// start; tests pass a double.

namespace veks::plot {

class DialogStart {
public:
    virtual ~DialogStart() = default;
    // Runs the dialog of that name and returns its exit code; a failed start counts as a
    // non-zero code.
    virtual int run(const std::string& name) = 0;
};

// Starts <program folder>/<name> by its absolute path (no shell, no search path), in the
// current folder, with no arguments.
class SpawnDialogStart : public DialogStart {
public:
    int run(const std::string& name) override;
};

// The folder of the running executable.
std::string ProgramFolder();

}  // namespace veks::plot
