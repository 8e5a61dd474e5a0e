/*
 * Builds a fixture case in a temporary folder, edits its text files and runs the solver on it
 * in-process. Edits rewrite the whole file, so they must come before the run that should see them.
 */
#include "CaseFolder.h"

#include "SolverMain.h"

#include <gtest/gtest.h>

#include <sstream>

namespace fs = std::filesystem;

CaseFolder::CaseFolder(const std::string& fixture) : EngineCaseFolder("veksolver-test")
{
    fs::copy(fs::path(VEKS_TEST_DATA_DIR) / fixture, dir(), fs::copy_options::recursive);
    writeLines("VekSolver.set", {"------channel------", "\"Case.dat\"", "\"calcdata.txt\"",
                                 "\"HQ.dat\"", "\"Case.out\"", "\"Solver.log\""});
}

void CaseFolder::writeLines(const std::string& name, const std::vector<std::string>& lines) const
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    write(name, text);
}

void CaseFolder::setValue(const std::string& description, const std::string& value) const
{
    std::vector<std::string> all = lines("Case.dat");
    bool found = false;
    for (std::string& line : all) {
        const std::size_t mark = line.find("   !");
        // The description must match all the text after the exclamation mark; every line that
        // matches is changed.
        if (mark != std::string::npos && line.substr(mark + 4) == description) {
            std::string padded = value;
            if (padded.size() < 9)
                padded.insert(0, 9 - padded.size(), ' ');
            // Right-aligned in 13 columns: "0.5" gets 4 + 6 blanks before it, while a value over 9
            // characters widens the line uncut.
            line = "    " + padded + line.substr(mark);
            found = true;
        }
    }
    // A failed assertion returns here, leaving Case.dat as it was.
    ASSERT_TRUE(found) << description;
    writeLines("Case.dat", all);
}

int CaseFolder::run(std::string* console) const
{
    std::ostringstream out;
    const int status = veks::solver::SolverMain(dir().string(), out);
    if (console)
        *console = out.str();
    return status;
}

