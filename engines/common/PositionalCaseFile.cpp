/*
 * Holds a case file as lines and answers each query by line number alone, with no read position,
 * so queries may come in any order. header refuses a line that is no header and firstItem one that
 * is, which is how shifted lines are noticed. integer and real convert what firstItem cuts out.
 */
#include "PositionalCaseFile.h"

#include "InputError.h"
#include "ItemReader.h"

namespace veks::engines {

PositionalCaseFile::PositionalCaseFile(std::string name, std::vector<std::string> lines)
    : m_name(std::move(name)), m_lines(std::move(lines))
{
}

// ItemReader serves only to open the file and split it. Blank lines are kept, so that m_lines[n -
// 1] stays line n of the file.
PositionalCaseFile PositionalCaseFile::FromFile(const std::string& path)
{
    ItemReader reader = ItemReader::FromFile(path);
    std::vector<std::string> lines;
    lines.reserve(reader.lineCount());
    while (std::optional<std::string> line = reader.readLine())
        lines.push_back(std::move(*line));
    return PositionalCaseFile(path, std::move(lines));
}

void PositionalCaseFile::fail(int n, const std::string& what) const
{
    throw InputError(m_name + ", line " + std::to_string(n) + ": " + what);
}

void PositionalCaseFile::require(int n, bool ok, const std::string& what) const
{
    if (!ok)
        fail(n, what);
}

void PositionalCaseFile::header(int n) const
{
    if (n > static_cast<int>(m_lines.size()))
        fail(n, "the file ends before this section header");
    const std::string& line = m_lines[n - 1];
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] != '[')
        fail(n, "a section header \"[...]\" is expected here; the lines of the file are shifted");
}

std::string PositionalCaseFile::firstItem(int n) const
{
    if (n > static_cast<int>(m_lines.size()))
        fail(n, "the file ends before this value");
    const std::string& line = m_lines[n - 1];
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos)
        fail(n, "a value is missing");
    if (line[first] == '[')
        fail(n, "a value is expected here, not a section header; the lines of the file are shifted");
    // "  12.5, depth" gives "12.5". When the first character is itself a comma, a slash or an
    // exclamation mark, the item is empty and the conversion refuses it.
    const std::size_t end = line.find_first_of(" \t,/!", first);
    return line.substr(first, end == std::string::npos ? std::string::npos : end - first);
}

int PositionalCaseFile::integer(int n) const
{
    const std::string item = firstItem(n);
    const std::optional<int> v = ParseInt(item);
    // "12.5" is refused here, not cut to 12.
    if (!v)
        fail(n, "\"" + item + "\" is not an integer");
    return *v;
}

double PositionalCaseFile::real(int n) const
{
    const std::string item = firstItem(n);
    const std::optional<double> v = ParseReal(item);
    if (!v)
        fail(n, "\"" + item + "\" is not a number");
    return *v;
}

}  // namespace veks::engines
