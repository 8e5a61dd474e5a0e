#include "SectionArrayReader.h"

#include "RiverFileText.h"
#include "TextFile.h"

#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

bool blank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

// A cell of the line: its text, trimmed (quoted cells are unquoted into text).
struct Cell {
    const char* first = nullptr;
    const char* last = nullptr;
    bool empty() const { return first == last; }
};

// Splits at commas; blanks around a cell are dropped; a cell that starts with a double quote
// keeps its commas up to the closing quote (a doubled quote stands for one). Unquoted texts
// live in a deque, which keeps them in place while more are added.
void splitCells(const char* p, const char* end, std::vector<Cell>& cells,
                std::deque<std::string>& unquoted)
{
    cells.clear();
    unquoted.clear();
    while (true) {
        // The files pad their numbers with runs of blanks: skip them eight at a time.
        while (end - p >= 8 && std::memcmp(p, "        ", 8) == 0)
            p += 8;
        while (p < end && blank(*p))
            ++p;
        Cell cell;
        if (p < end && *p == '"') {
            std::string text;
            ++p;
            while (p < end) {
                if (*p == '"' && p + 1 < end && p[1] == '"') {
                    text += '"';
                    p += 2;
                } else if (*p == '"') {
                    ++p;
                    break;
                } else {
                    text += *p++;
                }
            }
            while (p < end && *p != ',')
                text += *p++;
            while (!text.empty() && blank(text.back()))
                text.pop_back();
            unquoted.push_back(std::move(text));
            cell.first = unquoted.back().data();
            cell.last = cell.first + unquoted.back().size();
        } else {
            cell.first = p;
            const void* comma = p < end ? std::memchr(p, ',', std::size_t(end - p)) : nullptr;
            p = comma ? static_cast<const char*>(comma) : end;
            cell.last = p;
            while (cell.last > cell.first && blank(cell.last[-1]))
                --cell.last;
        }
        cells.push_back(cell);
        if (p >= end)
            return;
        ++p;   // the comma
    }
}

bool parse(const Cell& cell, double& value)
{
    return ParseRealBytes(cell.first, cell.last, value);
}

bool parse(const Cell& cell, int& value)
{
    return ParseIntegerBytes(cell.first, cell.last, value);
}

void addSection(TSectionArrays& a, const double (&v)[6], int count)
{
    a.Distance.push_back(v[0]);
    a.Spacing.push_back(v[1]);
    a.X1.push_back(v[2]);
    a.Y1.push_back(v[3]);
    a.X2.push_back(v[4]);
    a.Y2.push_back(v[5]);
    a.Count.push_back(count);
    // One slot to start with: the rows grow them to what their lines hold.
    a.Lateral.emplace_back(1, 0.0L);
    a.Elevation.emplace_back(1, 0.0L);
    a.Roughness.emplace_back(1, 0.0);
    a.Flags.emplace_back(1, 0);
}

// Row r (1 lateral, 2 elevation, 3 third value, 4 flag) of the last section; false on a cell
// that is no number.
bool storeRow(TSectionArrays& a, int r, const std::vector<Cell>& cells)
{
    const auto s = std::size_t(a.SectionCount() - 1);
    // A row wider than the slots grows them; the line itself bounds the growth.
    const std::size_t width = cells.size() - 1;
    if (width > a.Lateral[s].size()) {
        a.Lateral[s].resize(width, 0.0L);
        a.Elevation[s].resize(width, 0.0L);
        a.Roughness[s].resize(width, 0.0);
        a.Flags[s].resize(width, 0);
    }
    for (std::size_t k = 1; k < cells.size(); ++k) {
        if (cells[k].empty())
            continue;
        const std::size_t p = k - 1;
        double value = 0;
        int flag = 0;
        if (r == 4 ? !parse(cells[k], flag) : !parse(cells[k], value))
            return false;
        switch (r) {
        case 1: a.Lateral[s][p] = value; break;
        case 2: a.Elevation[s][p] = value; break;
        case 3: a.Roughness[s][p] = value; break;
        default: a.Flags[s][p] = flag; break;
        }
    }
    return true;
}

} // namespace

SectionArrayRead ReadSectionArrayFile(const QString& path, TSectionArrays& a, int& line)
{
    QByteArray bytes;
    if (!readBytes(path, bytes))
        return SectionArrayRead::Unreadable;
    a.clear();
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        p += 3;
    std::vector<Cell> cells;
    std::deque<std::string> unquoted;
    int r = 0;
    for (line = 1; p < end; ++line) {
        const void* feed = std::memchr(p, '\n', std::size_t(end - p));
        const char* lineEnd = feed ? static_cast<const char*>(feed) : end;
        const char* next = lineEnd < end ? lineEnd + 1 : end;
        if (lineEnd > p && lineEnd[-1] == '\r')
            --lineEnd;
        if (lineEnd == p)
            break;
        splitCells(p, lineEnd, cells, unquoted);
        p = next;
        bool any = false;
        for (const Cell& c : cells)
            any = any || !c.empty();
        if (!any)
            continue;
        if (!cells[0].empty())
            r = 0;
        if (r == 0) {
            double v[6];
            int count = 0;
            if (cells.size() < 7)
                return SectionArrayRead::Damaged;
            for (int k = 0; k < 6; ++k)
                if (!parse(cells[std::size_t(k)], v[k]))
                    return SectionArrayRead::Damaged;
            if (!parse(cells[6], count))
                return SectionArrayRead::Damaged;
            addSection(a, v, count);
        } else if (r <= 4 && a.SectionCount() > 0 && !storeRow(a, r, cells)) {
            return SectionArrayRead::Damaged;
        }
        ++r;
    }
    a.DistanceA = &a.Distance;
    a.DistanceB = &a.Distance;
    return SectionArrayRead::Read;
}
