#pragma once

#include "EngineCaseFolder.h"

#include <string>
#include <vector>

// A temporary working folder holding a copy of one fixture case of tests/data, with the
// settings file VekSolver.set, for runs of the solver in-process or as a program.
class CaseFolder : public EngineCaseFolder {
public:
    explicit CaseFolder(const std::string& fixture = "channel");

    void writeLines(const std::string& name, const std::vector<std::string>& lines) const;
    // Sets the value of the Case.dat line whose description is `description`.
    void setValue(const std::string& description, const std::string& value) const;

    // Runs the solver in this folder; console receives its output.
    int run(std::string* console = nullptr) const;
};
