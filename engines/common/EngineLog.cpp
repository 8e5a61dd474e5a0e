/*
 * Sends an engine's error messages to both the console and a log file. Call open first and finish
 * last, since finish closes the stream that fail writes to.
 */
#include "EngineLog.h"

#include "DurableFile.h"

#include <cstdio>
#include <ostream>
#include <unistd.h>

namespace veks::engines {

bool EngineLog::open(const std::string& path)
{
    m_path = path;
    // Created as a file of its own: a link standing there is not followed.
    const int fd = files::OpenGrowing(path);
    if (fd >= 0) {
        ::close(fd);
        m_log.open(path, std::ios::binary | std::ios::trunc);
    }
    if (fd < 0 || !m_log) {
        m_console << path << ": the file cannot be created" << '\n';
        return false;
    }
    return true;
}

int EngineLog::fail(const std::string& message, int status)
{
    m_console << message << '\n';
    m_log << message << "\r\n";
    // Flushed at once, so the message is on disk even if the run ends before finish.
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
