/*
 * Gathers the markers and the clock line of a pass in memory, then writes them in one go at the
 * start of the file when rewrite is called.
 */
#include "MixTrace.h"

#include "FreeFormat.h"

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace veks::mixsolve {

MixTrace::MixTrace(const std::string& path)
    : m_fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644))
{
}

MixTrace::~MixTrace()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void MixTrace::mark(const char* marker)
{
    m_text += ' ';
    m_text += marker;
    m_text += "\r\n";
}

void MixTrace::mark(const char* marker, double t, double depth)
{
    m_text += engines::FreeLine(std::string(" ") + marker).real(t).real(depth).str() + "\r\n";
}

void Mark(MixTrace* trace, const char* marker)
{
    if (trace)
        trace->mark(marker);
}

void MixTrace::time(double t, double level)
{
    std::string line = engines::FreeLine(" T=").real(t).real(level).str();
    // Pads short lines with blanks to 60 characters; longer ones are not cut.
    line.resize(std::max<std::size_t>(line.size(), 60), ' ');
    m_text += line + "\r\n";
}

void MixTrace::rewrite()
{
    if (m_fd >= 0 && ::pwrite(m_fd, m_text.data(), m_text.size(), 0) < 0)
        m_fd = -1;
    // Emptied even without an open file, so the text cannot grow from pass to pass.
    m_text.clear();
}

}  // namespace veks::mixsolve
