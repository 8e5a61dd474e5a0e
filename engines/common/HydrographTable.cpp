/*
 * Loads a hydrograph into two parallel arrays of level and flow. Both public readers share
 * ReadTable and differ only in whether the interval is taken as an integer or a real number.
 */
#include "HydrographTable.h"

#include "ItemReader.h"

#include <algorithm>
#include <string>

namespace veks::engines {

namespace {

HydrographTable ReadTable(ItemReader& file, int maxRows, bool realInterval)
{
    HydrographTable table;
    const std::vector<Item> head = file.read(2);
    if (head.size() < 2 || head[0].null || head[1].null)
        file.fail("line 1 must hold the row count and the interval");
    table.rows = file.toInt(head[0]);
    if (realInterval) {
        table.exactInterval = file.toReal(head[1]);
        // Clamped because converting a double beyond the range of int is undefined. The cast drops
        // the fraction: 0.5 gives interval 0, while exactInterval keeps 0.5.
        table.interval = static_cast<int>(std::clamp(table.exactInterval, -2.0e9, 2.0e9));
    } else {
        table.interval = file.toInt(head[1]);
        table.exactInterval = table.interval;
    }
    if (table.rows < 1 || table.rows > maxRows) {
        file.fail(std::to_string(table.rows) + " rows; a hydrograph has 1 to "
                  + std::to_string(maxRows));
    }
    if (!file.readLine())
        file.fail("the column captions are missing");
    const std::size_t present = file.lineCount() - file.lineNumber();
    // Bounded by the lines left, so a row count of 1000 with 10 lines remaining reserves 11
    // entries, one of them for index 0.
    const std::size_t reserved = std::min<std::size_t>(table.rows, present) + 1;
    table.level.reserve(reserved);
    table.flow.reserve(reserved);
    // Fills index 0, so that row k stands at index k.
    table.level.push_back(0.0);
    table.flow.push_back(0.0);
    for (int k = 1; k <= table.rows; ++k) {
        const std::vector<Item> row = file.read(2);
        if (row.size() < 2 || row[0].null || row[1].null)
            file.fail("a row needs a water level and a discharge");
        table.level.push_back(file.toReal(row[0]));
        table.flow.push_back(file.toReal(row[1]));
    }
    return table;
}

}  // namespace

HydrographTable ReadHydrographTable(ItemReader& file, int maxRows)
{
    return ReadTable(file, maxRows, false);
}

HydrographTable ReadHydrographTableRealInterval(ItemReader& file, int maxRows)
{
    return ReadTable(file, maxRows, true);
}

}  // namespace veks::engines
