/*
 * Reads the settings file of a plot program item by item, in the fixed order of its lines, so the
 * order of the reads is the file format. Missing or unreadable values end in an error from the
 * reader, while the table of number pairs simply stops at the first line that does not fit. That
 * table reader also serves the km table of Post.ini.
 */
#include "PlotSettings.h"

#include "InputError.h"
#include "ItemReader.h"

#include <algorithm>

namespace veks::plot {

using veks::engines::Item;
using veks::engines::ItemReader;
using veks::engines::ParseInt;
using veks::engines::ParseReal;

std::vector<std::pair<int, float>> ReadNumberPairs(ItemReader& reader)
{
    std::vector<std::pair<int, float>> pairs;
    try {
        while (const auto pair = reader.readOrEnd(2)) {
            if (pair->size() < 2)
                break;
            const std::optional<int> number = ParseInt((*pair)[0].text);
            const std::optional<double> value = ParseReal((*pair)[1].text);
            if (!number || !value)
                break;
            pairs.emplace_back(*number, static_cast<float>(*value));
        }
    } catch (const veks::engines::InputError&) {
        // a line that runs into the end of the file ends the pairs too
    }
    return pairs;
}

// Drops the last three characters, the place of "(s)", without checking them, and uses at most ten
// of the rest. "600.00(s)" gives 600, "12500(s)" has no point and gives 12.5. A blank item, or one
// of three characters or fewer, gives 0 and counts as valid; on false, seconds is left unchanged.
bool TimeOfItemText(const std::string& text, float& seconds)
{
    std::string s = text;
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    s = s.size() > 3 ? s.substr(0, s.size() - 3) : std::string();
    s = s.substr(0, 10);
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    if (s.empty()) {
        seconds = 0.0f;
        return true;
    }
    const std::optional<double> v = ParseReal(s);
    if (!v)
        return false;
    // Without a point the last three digits are decimals.
    const bool point = s.find('.') != std::string::npos;
    seconds = static_cast<float>(point ? *v : *v / 1000.0);
    return true;
}

namespace {

float ReadTime(ItemReader& reader)
{
    const std::string text = reader.readText();
    float seconds = 0.0f;
    if (!TimeOfItemText(text, seconds))
        reader.fail("\"" + text + "\" is not a time");
    return seconds;
}

// Returns only when count values are present and none is null, so callers can index the result
// directly.
std::vector<Item> ReadValues(ItemReader& reader, int count)
{
    std::vector<Item> items = reader.read(count);
    if (static_cast<int>(items.size()) < count)
        reader.fail("a value is missing");
    for (const Item& item : items) {
        if (item.null)
            reader.fail("a value is missing");
    }
    return items;
}

}  // namespace

PlotSettings ReadPlotSettings(const std::string& path, int maxCount, bool sectionTable)
{
    ItemReader reader = ItemReader::FromFile(path);
    PlotSettings s;
    s.shapeFile = reader.readText();
    std::vector<Item> v = ReadValues(reader, 2);
    s.paper = reader.toInt(v[0]);
    reader.toInt(v[1]);  // the orientation is always 2, but must be a number
    v = ReadValues(reader, 2);
    s.margin1 = static_cast<float>(reader.toReal(v[0]));
    s.margin2 = static_cast<float>(reader.toReal(v[1]));
    s.elevationMargin = static_cast<float>(reader.readReal());
    s.start = ReadTime(reader);
    s.end = ReadTime(reader);
    // A larger count in the file is cut to maxCount, and the numbers beyond it are ignored.
    const int count = std::min(reader.readInt(), maxCount);
    if (count <= 0) {
        // With no numbers chosen their line is still passed over, so the section table is read
        // from the line after it.
        reader.read(0);
    } else {
        for (const Item& item : ReadValues(reader, count)) {
            const int n = reader.toInt(item);
            if (n < 1)
                reader.fail("number " + item.text + " is below 1");
            s.numbers.push_back(n);
        }
    }
    s.orientation = 2;
    if (!sectionTable)
        return s;
    s.sections = ReadNumberPairs(reader);
    return s;
}

}  // namespace veks::plot
