/*
 * Finds Post.ini whatever the case of its name and takes from it the path of the result file and,
 * on request, the km table. The folder part of that path then tells where the plot file goes.
 */
#include "PostIni.h"

#include "ItemReader.h"
#include "PlotSettings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace veks::plot {

using veks::engines::ItemReader;

namespace {

std::string Lower(std::string s)
{
    // The character is taken as unsigned because tolower is undefined for negative values, which
    // bytes above 127 can be in a plain char.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string TrimmedUnquoted(const std::string& line)
{
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = line.find_last_not_of(" \t\r");
    std::string s = line.substr(first, last - first + 1);
    // Removes one pair of quotes after trimming, so blanks inside the quotes stay. The size test
    // keeps a lone quote from counting as both ends.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        s = s.substr(1, s.size() - 2);
    return s;
}

}  // namespace

std::string FindFileNoCase(const std::string& folder, const std::string& name)
{
    std::error_code error;
    const std::string wanted = Lower(name);
    // A folder that cannot be opened yields no entries and so an empty result, like a missing
    // file.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (Lower(entry.path().filename().string()) == wanted)
            return entry.path().string();
    }
    return std::string();
}

PostIni ReadPostIni(const std::string& path, bool withKmTable)
{
    ItemReader reader = ItemReader::FromFile(path);
    for (int k = 0; k < 2; ++k) {
        if (!reader.readLine())
            reader.fail("the result-file path is missing");
    }
    const std::optional<std::string> line3 = reader.readLine();
    if (!line3)
        reader.fail("the result-file path is missing");
    PostIni post;
    post.resultPath = TrimmedUnquoted(*line3);
    if (!withKmTable)
        return post;
    post.km = ReadNumberPairs(reader);
    return post;
}

std::string FolderOfStoredPath(const std::string& path)
{
    // Accepts both kinds of separator and keeps it: "run\Case.out" gives "run\", ready for a file
    // name to be added. A bare name gives an empty folder.
    const std::size_t p = path.find_last_of("/\\");
    return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

}  // namespace veks::plot
