#pragma once

#include <optional>
#include <string>
#include <vector>

// Free-format reader of the engines' input files. Each read starts on a new line and takes
// the items it needs, going on to further lines when one line holds too few; the rest of its
// last line is ignored. Blank lines are passed over while an item is sought. An item is a
// quoted text (single or double quotes, a doubled quote standing for one) or an unquoted run
// of characters that ends at a blank, a comma, a slash or the end of the line. A slash ends
// the read: the items after it keep their values. Two commas in a row give a null item,
// which also keeps its value.

namespace veks::engines {

struct Item {
    std::string text;
    bool quoted = false;
    bool null = false;
};

class ItemReader {
public:
    // name is used in error messages (normally the file path).
    ItemReader(std::string name, std::vector<std::string> lines);

    // Reads a whole text file (LF or CR LF, optional UTF-8 byte-order mark); throws
    // InputError naming the file when it cannot be opened.
    static ItemReader FromFile(const std::string& path);

    const std::string& name() const { return m_name; }
    int lineNumber() const { return m_line; }  // lines consumed so far
    bool atEnd() const { return m_line >= static_cast<int>(m_lines.size()); }
    std::size_t lineCount() const { return m_lines.size(); }
    // Lines that hold more than blanks, as in files of one value a line.
    std::size_t valueLines() const;
    void rewind() { m_line = 0; }

    // One read of up to count items. Fewer come back when a slash ends the read; a read of
    // no items passes over one line. Throws InputError at the end of the file.
    std::vector<Item> read(int count);
    // The same, but returns nothing when the file ends before the first item.
    std::optional<std::vector<Item>> readOrEnd(int count);

    // The next line as text (blank lines included); nothing at the end of the file.
    std::optional<std::string> readLine();

    // Single-value reads; a missing or null value throws InputError.
    int readInt();
    double readReal();
    std::string readText();

    // Conversions with the reader's file and line in the message.
    int toInt(const Item& item) const;
    double toReal(const Item& item) const;
    // Sets target when the item is present (not null).
    void assign(const std::vector<Item>& items, std::size_t k, int& target) const;
    void assign(const std::vector<Item>& items, std::size_t k, double& target) const;

    [[noreturn]] void fail(const std::string& what) const;

private:
    std::string m_name;
    std::vector<std::string> m_lines;
    int m_line = 0;
};

// Conversions of single items; nothing when the text is not a number of that kind.
std::optional<int> ParseInt(const std::string& text);
std::optional<double> ParseReal(const std::string& text);

}  // namespace veks::engines
