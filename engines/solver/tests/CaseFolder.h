#pragma once

#include "ResultParse.h"

#include <filesystem>
#include <string>
#include <vector>

// A temporary working folder holding a copy of one fixture case of tests/data, with the
// settings file VekSolver.set, for runs of the solver in-process or as a program.
class CaseFolder {
public:
    explicit CaseFolder(const std::string& fixture = "channel");
    ~CaseFolder();
    CaseFolder(const CaseFolder&) = delete;
    CaseFolder& operator=(const CaseFolder&) = delete;

    const std::filesystem::path& dir() const { return m_dir; }
    std::string path(const std::string& name) const { return (m_dir / name).string(); }
    bool exists(const std::string& name) const;

    std::string read(const std::string& name) const;
    std::vector<std::string> lines(const std::string& name) const;  // without line ends
    void write(const std::string& name, const std::string& text) const;
    void writeLines(const std::string& name, const std::vector<std::string>& lines) const;
    // Sets the value of the Case.dat line whose description is `description`.
    void setValue(const std::string& description, const std::string& value) const;

    // Runs the solver in this folder; console receives its output.
    int run(std::string* console = nullptr) const;

private:
    std::filesystem::path m_dir;
};
