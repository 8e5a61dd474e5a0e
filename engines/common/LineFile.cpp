#include "LineFile.h"

namespace veks::engines {

bool LineFile::open(const std::string& path)
{
    if (m_out.is_open())
        m_out.close();
    m_out.clear();
    m_path = path;
    m_out.open(path, std::ios::binary | std::ios::trunc);
    return m_out.is_open();
}

void LineFile::line(std::string_view text)
{
    m_out.write(text.data(), static_cast<std::streamsize>(text.size()));
    m_out.write("\r\n", 2);
}

void LineFile::text(std::string_view ended)
{
    m_out.write(ended.data(), static_cast<std::streamsize>(ended.size()));
}

bool LineFile::close()
{
    if (!m_out.is_open())
        return true;
    m_out.close();
    const bool ok = !m_out.fail();
    m_out.clear();
    return ok;
}

}  // namespace veks::engines
