#pragma once

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// Test fixtures of the plot tools: a temporary folder, and result files (Case.out) made for
// the case, written as the engines write them.

namespace veks::plot::testing {

class TempFolder {
public:
    TempFolder()
    {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path()
                 / ("plottools-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::string path() const { return m_path.string(); }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Lines of a file without their CR LF ends.
inline std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(path));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The text in double quotes, as VekS writes paths.
inline std::string Quoted(const std::string& text)
{
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

inline long CountLines(const std::vector<std::string>& lines, const std::string& text)
{
    long n = 0;
    for (const std::string& line : lines)
        n += line == text ? 1 : 0;
    return n;
}

inline std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// The panels of a plot page, stacked in columns from the top.
struct PanelStack {
    int perPage = 1;      // panels drawn on a page
    int perColumn = 4;    // panels in one column
    float top = 0.0f;     // bottom of a column's first panel
    float step = 0.0f;    // down to the next panel's bottom
    float height = 0.0f;  // of a panel
};

// Stretches that leave their panel, as "panel k" (from 0, in file order): a stretch runs from
// a line equal to from to the next "NP   1", one per panel, and leaves it when one of its PL
// records lies below or above the panel.
inline std::vector<std::string> StretchesOutsidePanels(const std::vector<std::string>& plot,
                                                       const std::string& from,
                                                       const PanelStack& panels)
{
    std::vector<std::string> outside;
    int k = -1;
    bool inside = false;
    bool flagged = false;
    for (const std::string& line : plot) {
        if (line == from) {
            ++k;
            inside = true;
            flagged = false;
        } else if (line == "NP   1") {
            inside = false;
        } else if (inside && !flagged && line.rfind("PL", 0) == 0) {
            const int row = k % panels.perPage % panels.perColumn;
            const float bottom = panels.top - panels.step * static_cast<float>(row);
            std::string field = line.substr(10, 8);
            field.erase(0, std::min(field.find_first_not_of(' '), field.size()));
            float y = 0.0f;
            std::from_chars(field.data(), field.data() + field.size(), y);  // locale-free
            if (y < bottom || y > bottom + panels.height) {
                outside.push_back("panel " + std::to_string(k) + ": " + line);
                flagged = true;
            }
        }
    }
    return outside;
}

// A result file of nx x ny nodes (i, j from 1); node x = (i - 1) * dx, y = (j - 1) * dy.
struct CaseOut {
    int nx = 40;
    int ny = 5;
    double dx = 10.0;
    double dy = 3.0;
    std::vector<double> times{0.0, 600.0, 1200.0};
    std::function<double(int, int)> bed = [](int, int) { return -1.47; };
    std::function<double(int, int, double)> depth = [](int, int, double) { return 0.2; };
    // Bed change since the start [m]: the bed of a block is bed + change.
    std::function<double(int, int, double)> change = [](int, int, double) { return 0.0; };

    std::vector<std::string> head() const
    {
        std::vector<std::string> lines;
        char buf[200];
        lines.push_back("         1.0000");
        std::snprintf(buf, sizeof buf, "%15.2f,%15.2f,%15.2f,", 0.0,
                      times.empty() ? 0.0 : times.back(), 600.0);
        lines.push_back(buf);
        lines.push_back("         0.0100");
        std::snprintf(buf, sizeof buf, "%5d,%5d,", nx, ny);
        lines.push_back(buf);
        lines.push_back("    i,    j,              x,              y,              z,");
        for (int i = 1; i <= nx; ++i) {
            for (int j = 1; j <= ny; ++j) {
                std::snprintf(buf, sizeof buf, "%5d,%5d,%15.4f,%15.4f,%15.4f,", i, j,
                              (i - 1) * dx, (j - 1) * dy, bed(i, j));
                lines.push_back(buf);
            }
        }
        return lines;
    }

    std::vector<std::string> block(double t) const
    {
        std::vector<std::string> lines;
        char buf[200];
        std::snprintf(buf, sizeof buf, "%15.2f", t);
        lines.push_back(buf);
        lines.push_back("    i,    j,         u(m/s),         v(m/s),           h(m),"
                        "          zb(m),         dzb(m),");
        for (int i = 1; i <= nx; ++i) {
            for (int j = 1; j <= ny; ++j) {
                std::snprintf(buf, sizeof buf, "%5d,%5d,%15.4f,%15.4f,%15.4f,%15.4f,%15.4f,",
                              i, j, 0.5, 0.0, depth(i, j, t), bed(i, j) + change(i, j, t),
                              change(i, j, t));
                lines.push_back(buf);
            }
        }
        return lines;
    }

    std::vector<std::string> lines() const
    {
        std::vector<std::string> all = head();
        for (double t : times) {
            const std::vector<std::string> b = block(t);
            all.insert(all.end(), b.begin(), b.end());
        }
        return all;
    }

    void write(const std::string& path) const { WriteFile(path, Lines(lines())); }
};

}  // namespace veks::plot::testing
