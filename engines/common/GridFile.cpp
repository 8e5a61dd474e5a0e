/*
 * Reads the grid file in two stages: ReadGridSize checks the node counts, and ReadGridNodeRows
 * hands each node line to a callback, which decides what the values mean.
 */
#include "GridFile.h"

#include "ItemReader.h"

#include <string>

namespace veks::engines {

std::pair<int, int> ReadGridSize(ItemReader& file)
{
    const std::vector<Item> items = file.read(2);
    if (items.size() < 2 || items[0].null || items[1].null)
        file.fail("line 1 must hold the node counts");
    const int mx = file.toInt(items[0]);
    const int ny = file.toInt(items[1]);
    // The product below is taken in long long, since 50000 x 50000 would overflow an int.
    if (mx < 2 || ny < 2)
        file.fail("a grid needs at least 2 x 2 nodes");
    // Counts that the file cannot hold would only size arrays for nothing; blank lines hold
    // no node.
    if (static_cast<long long>(mx) * ny > static_cast<long long>(file.filledLineCount()))
        file.fail("the file holds fewer node lines than " + std::to_string(mx) + " x "
                  + std::to_string(ny));
    file.rewind();
    return {mx, ny};
}

void ReadGridNodeRows(ItemReader& file, int ni, int nj, int columns,
                      const std::function<void(int, int, const std::vector<Item>&)>& node)
{
    for (int i = 1; i <= ni; ++i) {
        for (int j = 1; j <= nj; ++j) {
            const std::vector<Item> items = file.read(columns);
            if (static_cast<int>(items.size()) < columns)
                file.fail("a node line holds too few values");
            node(i, j, items);
        }
    }
}

}  // namespace veks::engines
