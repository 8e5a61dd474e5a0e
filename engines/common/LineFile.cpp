/*
 * Gathers an engine's output in m_buffer and passes it to the file in blocks once kBufferSize is
 * reached, or earlier on flush or close. m_good collects the outcome of the writes and the
 * closing.
 */
#include "LineFile.h"

#include "DurableFile.h"

#include <unistd.h>

namespace veks::engines {

namespace {

constexpr std::size_t kBufferSize = 8192;

}  // namespace

bool LineFile::open(const std::string& path)
{
    close();
    m_good = true;
    m_path = path;
    m_fd = files::OpenGrowing(path);
    return m_fd >= 0;
}

void LineFile::line(std::string_view text)
{
    m_buffer.append(text);
    m_buffer.append("\r\n", 2);
    if (m_buffer.size() >= kBufferSize)
        flush();
}

void LineFile::text(std::string_view ended)
{
    m_buffer.append(ended);
    if (m_buffer.size() >= kBufferSize)
        flush();
}

void LineFile::flush()
{
    if (m_fd < 0) {
        m_good = m_good && m_buffer.empty();
    } else if (!m_buffer.empty()) {
        // WriteAll stands left of the && so that it still runs after an earlier failure, while
        // m_good, once false, stays false.
        m_good = files::WriteAll(m_fd, m_buffer.data(), m_buffer.size()) && m_good;
    }
    m_buffer.clear();
}

bool LineFile::close()
{
    if (m_fd < 0)
        return m_good;
    flush();
    if (::close(m_fd) != 0)
        m_good = false;
    m_fd = -1;
    return m_good;
}

}  // namespace veks::engines
