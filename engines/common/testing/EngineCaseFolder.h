#pragma once

#include "ResultParse.h"

#include <filesystem>
#include <string>
#include <vector>

// Test support shared by the engines' tests: a temporary folder holding one case, with the
// engine's working folder inside it, and its files read and written by name. Removed with
// everything in it when the object goes.
class EngineCaseFolder {
public:
    // A new temporary folder named after prefix; the engine works in its subfolder relative.
    explicit EngineCaseFolder(const std::string& prefix,
                              const std::filesystem::path& relative = {});
    ~EngineCaseFolder();
    EngineCaseFolder(const EngineCaseFolder&) = delete;
    EngineCaseFolder& operator=(const EngineCaseFolder&) = delete;

    const std::filesystem::path& dir() const { return m_dir; }
    std::string path(const std::string& name) const { return (m_dir / name).string(); }
    bool exists(const std::string& name) const;
    std::vector<std::string> lines(const std::string& name) const;
    std::string read(const std::string& name) const;
    void write(const std::string& name, const std::string& text) const;
    // Sets the value of line n (from 1) of Case.dat.
    void setLine(int n, const std::string& value) const;
    ResultFile result() const { return ParseResult(lines("Case.out")); }

private:
    std::filesystem::path m_root;
    std::filesystem::path m_dir;
};
