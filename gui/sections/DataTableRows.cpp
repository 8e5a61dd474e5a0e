#include "DataTableRows.h"

#include "StringGrid.h"

void SelectRowBlock(StringGrid& grid, int first, int last)
{
    grid.SetSelection(1, first, grid.ColCount() - 1, last);
    const int top = grid.TopRow();
    // The first row just below the shown ones does not scroll.
    if (first < top || first > top + grid.VisibleRowCount())
        grid.SetTopRow(first);
}

QString TableNumber(double value)
{
    return QString::number(value, 'g', 15);
}
