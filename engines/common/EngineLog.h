#pragma once

#include <fstream>
#include <iosfwd>
#include <string>

// Exit statuses of the engines and the life of a run's error log (Solver.log): every error
// goes to the console and the log; the log is deleted only after a complete run.

namespace veks::engines {

// 0 a complete run (the log is deleted), 1 an input error, 2 a numerical abort, 3 an output
// file that cannot be written. The log stays after every status but 0.
enum EngineStatus { kRunComplete = 0, kInputFailed = 1, kRunAborted = 2, kOutputFailed = 3 };

class EngineLog {
public:
    EngineLog(std::ostream& console) : m_console(console) {}
    // Creates (or empties) the log; false, with a console message, when it cannot be created.
    bool open(const std::string& path);
    const std::string& path() const { return m_path; }
    std::ostream& stream() { return m_log; }
    // Writes the message to the console and the log, and returns status.
    int fail(const std::string& message, int status);
    // Closes the log, deleting it when status is kRunComplete; returns status.
    int finish(int status);

private:
    std::ostream& m_console;
    std::ofstream m_log;
    std::string m_path;
};

}  // namespace veks::engines
