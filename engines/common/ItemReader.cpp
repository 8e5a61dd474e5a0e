/*
 * Cuts the text of an input file into lines and hands out the items on them as strings, integers
 * or reals. All reads share one position, m_line, which moves on as a line is fetched. readOrEnd
 * does the scanning, read turns its missing result into an error, and the single-value reads call
 * read with a count of 1. ParseInt and ParseReal return nothing on bad text; toInt and toReal turn
 * that into an error with the file and line.
 */
#include "ItemReader.h"

#include "InputError.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace veks::engines {

namespace {

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r';
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start = 3;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        // Steps past the line feed. A text of two lines that ends in a line feed gives two
        // entries: start then equals the size, and no empty third line is added.
        start = end + 1;
    }
    return lines;
}

bool IsBlankLine(const std::string& line)
{
    for (char ch : line) {
        if (!IsBlank(ch))
            return false;
    }
    return true;
}

}  // namespace

ItemReader::ItemReader(std::string name, std::vector<std::string> lines)
    : m_name(std::move(name)), m_lines(std::move(lines))
{
}

ItemReader ItemReader::FromFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw InputError(path + ": the file cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    return ItemReader(path, SplitLines(text.str()));
}

std::optional<std::string> ItemReader::readLine()
{
    if (atEnd())
        return std::nullopt;
    return m_lines[m_line++];
}

// "5,,7" read with a count of 3 gives 5, a null and 7: the first comma is taken together with the
// 5, so the second finds separated set. "5 , 7" gives two items and no null.
std::optional<std::vector<Item>> ItemReader::readOrEnd(int count)
{
    std::vector<Item> items;
    // A comma now would give a null item. A line end counts as a blank, so this carries over
    // to the next line: a comma opening it separates the item before and gives no null.
    bool separated = true;
    if (count <= 0) {
        // A read of no items still passes over one line.
        if (atEnd())
            return std::nullopt;
        ++m_line;
        return items;
    }
    while (static_cast<int>(items.size()) < count) {
        if (atEnd()) {
            // Running out before the first item is an end the caller can test for; running out
            // after one is an error, as the read is then only partly filled.
            if (items.empty())
                return std::nullopt;
            fail("end of file while reading a value");
        }
        // m_line moves on before the line is scanned, so fail names the line in hand, counted from
        // 1, and the next read starts below it even when items are left here.
        const std::string& line = m_lines[m_line++];
        if (items.empty() && IsBlankLine(line))
            continue;
        std::size_t p = 0;
        bool stop = false;
        while (p < line.size() && static_cast<int>(items.size()) < count) {
            const char ch = line[p];
            if (IsBlank(ch)) {
                ++p;
                continue;
            }
            if (ch == ',') {
                if (separated)
                    items.push_back(Item{std::string(), false, true});
                separated = true;
                ++p;
                continue;
            }
            // Only a slash outside quotes gets here. It may come before the first item, and the
            // result is then an empty vector, not nullopt.
            if (ch == '/') {
                stop = true;
                break;
            }
            Item item;
            if (ch == '"' || ch == '\'') {
                item.quoted = true;
                ++p;
                // 'it''s' gives the text it's. Blanks, commas and slashes between the quotes are
                // kept as text, and a quote not closed on its line ends with the line.
                while (p < line.size()) {
                    if (line[p] == ch) {
                        if (p + 1 < line.size() && line[p + 1] == ch) {
                            item.text += ch;
                            p += 2;
                            continue;
                        }
                        ++p;
                        break;
                    }
                    item.text += line[p++];
                }
            } else {
                while (p < line.size() && !IsBlank(line[p]) && line[p] != ','
                       && line[p] != '/') {
                    item.text += line[p++];
                }
            }
            items.push_back(std::move(item));
            // The separator after an item: blanks, then at most one comma.
            while (p < line.size() && IsBlank(line[p]))
                ++p;
            separated = false;
            if (p < line.size() && line[p] == ',') {
                ++p;
                separated = true;
            }
        }
        // The break at the slash left only the loop over this line; without this one the read
        // would go on to the next line.
        if (stop)
            break;
    }
    return items;
}

std::vector<Item> ItemReader::read(int count)
{
    std::optional<std::vector<Item>> items = readOrEnd(count);
    if (!items)
        fail("end of file while reading a value");
    return *items;
}

int ItemReader::readInt()
{
    const std::vector<Item> items = read(1);
    // No items come back when a slash stands first, so the size is tested before items[0].
    if (items.empty() || items[0].null)
        fail("a value is missing");
    return toInt(items[0]);
}

double ItemReader::readReal()
{
    const std::vector<Item> items = read(1);
    if (items.empty() || items[0].null)
        fail("a value is missing");
    return toReal(items[0]);
}

std::string ItemReader::readText()
{
    const std::vector<Item> items = read(1);
    if (items.empty() || items[0].null)
        fail("a value is missing");
    return items[0].text;
}

int ItemReader::toInt(const Item& item) const
{
    const std::optional<int> v = ParseInt(item.text);
    if (!v)
        fail("\"" + item.text + "\" is not an integer");
    return *v;
}

double ItemReader::toReal(const Item& item) const
{
    const std::optional<double> v = ParseReal(item.text);
    if (!v)
        fail("\"" + item.text + "\" is not a number");
    return *v;
}

void ItemReader::assign(const std::vector<Item>& items, std::size_t k, int& target) const
{
    if (k < items.size() && !items[k].null)
        target = toInt(items[k]);
}

void ItemReader::assign(const std::vector<Item>& items, std::size_t k, double& target) const
{
    if (k < items.size() && !items[k].null)
        target = toReal(items[k]);
}

std::size_t ItemReader::valueLines() const
{
    std::size_t n = 0;
    for (const std::string& line : m_lines)
        if (line.find_first_not_of(" \t") != std::string::npos)
            ++n;
    return n;
}

void ItemReader::fail(const std::string& what) const
{
    std::string where = m_name;
    // m_line is 0 until a line has been taken, and the message then has the name alone.
    if (m_line > 0)
        where += ", line " + std::to_string(m_line);
    throw InputError(where + ": " + what);
}

std::optional<int> ParseInt(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    std::size_t p = 0;
    if (text[0] == '+' || text[0] == '-')
        p = 1;
    if (p == text.size())
        return std::nullopt;
    // strtoll passes over leading blanks and stops quietly at a wrong character, so "12x" would
    // give 12; this check refuses such text first.
    for (std::size_t k = p; k < text.size(); ++k) {
        if (text[k] < '0' || text[k] > '9')
            return std::nullopt;
    }
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // 2147483647 is accepted and 2147483648 refused. ERANGE covers digits too many even for long
    // long, where strtoll returns its limit.
    if (errno == ERANGE || v > 2147483647LL || v < -2147483648LL)
        return std::nullopt;
    return static_cast<int>(v);
}

// Checks the form by hand, rewrites the exponent letter and leaves the conversion to from_chars:
// "1.5D+03" becomes "1.5e+03" and gives 1500.
std::optional<double> ParseReal(const std::string& text)
{
    // Digits with an optional point, then an optional exponent with E or D.
    std::string s = text;
    std::size_t p = 0;
    if (p < s.size() && (s[p] == '+' || s[p] == '-'))
        ++p;
    std::size_t digits = 0;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
        ++p;
        ++digits;
    }
    if (p < s.size() && s[p] == '.') {
        ++p;
        while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
            ++p;
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (p < s.size()) {
        const char e = s[p];
        if (e != 'e' && e != 'E' && e != 'd' && e != 'D')
            return std::nullopt;
        s[p] = 'e';
        ++p;
        if (p < s.size() && (s[p] == '+' || s[p] == '-'))
            ++p;
        std::size_t expDigits = 0;
        while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
            ++p;
            ++expDigits;
        }
        if (expDigits == 0 || p != s.size())
            return std::nullopt;
    }
    const char* first = s.c_str();
    // from_chars takes a leading minus but no plus.
    if (*first == '+')
        ++first;
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(first, s.c_str() + s.size(), v);
    // A value outside the range of a double, such as 1e999, sets ec and gives nothing.
    if (ec != std::errc() || ptr != s.c_str() + s.size())
        return std::nullopt;
    return v;
}

}  // namespace veks::engines
