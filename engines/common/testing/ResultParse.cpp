#include "ResultParse.h"

#include <algorithm>
#include <sstream>

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, ',')) {
        const std::size_t a = field.find_first_not_of(' ');
        const std::size_t b = field.find_last_not_of(' ');
        fields.push_back(a == std::string::npos ? std::string() : field.substr(a, b - a + 1));
    }
    return fields;
}

ResultFile ParseResult(const std::vector<std::string>& lines)
{
    ResultFile r;
    if (lines.size() < 5)
        return r;
    const std::vector<std::string> size = Fields(lines[3]);
    const std::size_t nodes = std::stoul(size.at(0)) * std::stoul(size.at(1));
    const std::size_t headLines = 5 + nodes;
    r.head.assign(lines.begin(), lines.begin() + static_cast<long>(std::min(headLines, lines.size())));
    for (std::size_t k = headLines; k < lines.size(); k += 2 + nodes) {
        ResultFile::Block b;
        b.time = std::stod(lines[k]);
        const std::size_t end = std::min(lines.size(), k + 2 + nodes);
        b.lines.assign(lines.begin() + static_cast<long>(k), lines.begin() + static_cast<long>(end));
        r.blocks.push_back(std::move(b));
    }
    return r;
}

double NodeValue(const ResultFile::Block& b, int nj, int i, int j, int k)
{
    const std::string& line = b.lines.at(2 + static_cast<std::size_t>((i - 1) * nj + (j - 1)));
    return std::stod(Fields(line).at(k));
}
