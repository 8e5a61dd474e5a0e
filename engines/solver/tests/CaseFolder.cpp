#include "CaseFolder.h"

#include "SolverMain.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

CaseFolder::CaseFolder(const std::string& fixture)
{
    std::random_device rd;
    m_dir = fs::temp_directory_path() / ("veksolver-test-" + std::to_string(rd()) + "-"
                                         + std::to_string(rd()));
    fs::create_directories(m_dir);
    fs::copy(fs::path(VEKS_TEST_DATA_DIR) / fixture, m_dir, fs::copy_options::recursive);
    writeLines("VekSolver.set", {"------channel------", "\"Case.dat\"", "\"calcdata.txt\"",
                                 "\"HQ.dat\"", "\"Case.out\"", "\"Solver.log\""});
}

CaseFolder::~CaseFolder()
{
    std::error_code ec;
    fs::remove_all(m_dir, ec);
}

bool CaseFolder::exists(const std::string& name) const
{
    return fs::exists(m_dir / name);
}

std::string CaseFolder::read(const std::string& name) const
{
    std::ifstream in(m_dir / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> CaseFolder::lines(const std::string& name) const
{
    std::vector<std::string> result;
    std::istringstream in(read(name));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        result.push_back(line);
    }
    return result;
}

void CaseFolder::write(const std::string& name, const std::string& text) const
{
    std::ofstream out(m_dir / name, std::ios::binary | std::ios::trunc);
    out << text;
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
        if (mark != std::string::npos && line.substr(mark + 4) == description) {
            std::string padded = value;
            if (padded.size() < 9)
                padded.insert(0, 9 - padded.size(), ' ');
            line = "    " + padded + line.substr(mark);
            found = true;
        }
    }
    ASSERT_TRUE(found) << description;
    writeLines("Case.dat", all);
}

int CaseFolder::run(std::string* console) const
{
    std::ostringstream out;
    const int status = veks::solver::SolverMain(m_dir.string(), out);
    if (console)
        *console = out.str();
    return status;
}

