#include "TestFiles.h"

#include <fstream>
#include <sstream>

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> out;
    std::istringstream in(ReadText(path));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(line);
    }
    return out;
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

void SetCaseValue(const std::string& path, int n, const std::string& value)
{
    std::vector<std::string> all = ReadLines(path);
    const std::size_t bang = all.at(n - 1).find('!');
    const std::string field =
        "    " + std::string(value.size() < 9 ? 9 - value.size() : 0, ' ') + value;
    all.at(n - 1) = field + "   " + all.at(n - 1).substr(bang);
    std::string text;
    for (const std::string& l : all)
        text += l + "\r\n";
    WriteText(path, text);
}

std::string WithLine(const std::string& text, int n, const std::string& value)
{
    std::string out;
    int line = 1;
    for (std::size_t start = 0; start < text.size(); ++line) {
        const std::size_t end = text.find("\r\n", start);
        out += (line == n ? value : text.substr(start, end - start)) + "\r\n";
        start = end + 2;
    }
    return out;
}
