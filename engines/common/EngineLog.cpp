#include "EngineLog.h"

#include <cstdio>
#include <ostream>

namespace veks::engines {

bool EngineLog::open(const std::string& path)
{
    m_path = path;
    m_log.open(path, std::ios::binary | std::ios::trunc);
    if (!m_log) {
        m_console << path << ": the file cannot be created" << '\n';
        return false;
    }
    return true;
}

int EngineLog::fail(const std::string& message, int status)
{
    m_console << message << '\n';
    m_log << message << "\r\n";
    m_log.flush();
    return status;
}

int EngineLog::finish(int status)
{
    m_log.close();
    if (status == kRunComplete)
        std::remove(m_path.c_str());
    return status;
}

}  // namespace veks::engines
