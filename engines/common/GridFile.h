#pragma once

#include <functional>
#include <utility>
#include <vector>

// The grid file calcdata.txt as VekS writes it: line 1 the node counts NI and NJ, line 2 the
// captions, then NI x NJ node rows (i outer, j inner) of i, j, x, y, z and the attributes.

namespace veks::engines {

class ItemReader;
struct Item;

// The node counts NI, NJ of line 1; the file is rewound afterwards. Throws InputError for
// counts below 2 or beyond the lines of the file.
std::pair<int, int> ReadGridSize(ItemReader& file);

// Reads the node rows that follow the caption line (the reader stands behind it): for each
// node in file order one read of `columns` values, handed to node(i, j, items) with i, j
// counted by position. Throws InputError naming file and line for a short row or file.
void ReadGridNodeRows(ItemReader& file, int ni, int nj, int columns,
                      const std::function<void(int, int, const std::vector<Item>&)>& node);

}  // namespace veks::engines
