#include "EngineCaseFolder.h"

#include "TestFiles.h"

#include <unistd.h>

namespace fs = std::filesystem;

EngineCaseFolder::EngineCaseFolder(const std::string& prefix, const fs::path& relative)
{
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    m_root = ::mkdtemp(pattern.data());
    m_dir = relative.empty() ? m_root : m_root / relative;
    fs::create_directories(m_dir);
}

EngineCaseFolder::~EngineCaseFolder()
{
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
}

bool EngineCaseFolder::exists(const std::string& name) const
{
    return fs::exists(m_dir / name);
}

std::string EngineCaseFolder::read(const std::string& name) const
{
    return ReadText(path(name));
}

std::vector<std::string> EngineCaseFolder::lines(const std::string& name) const
{
    return ReadLines(path(name));
}

void EngineCaseFolder::write(const std::string& name, const std::string& text) const
{
    WriteText(path(name), text);
}

void EngineCaseFolder::setLine(int n, const std::string& value) const
{
    SetCaseValue(path("Case.dat"), n, value);
}
