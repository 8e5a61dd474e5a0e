#pragma once

#include <QString>

class StringGrid;

// What both data tables share: a block of rows selected over the data columns and scrolled into
// view when its first row lies outside the shown rows, and real values written with up to 15
// significant digits in the shortest form.
void SelectRowBlock(StringGrid& grid, int first, int last);
QString TableNumber(double value);
