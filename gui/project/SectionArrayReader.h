#pragma once

#include "Rprj.h"

#include <QString>

// The plan view's reader of a section CSV into section arrays: every repaint reads the grid
// rows' file, so it works on the file's bytes. Cells, header rule and rows 1 to 4 as the
// section files are written; attribute rows are skipped; reading stops at the first empty line.
enum class SectionArrayRead { Read, Unreadable, Damaged };

// Fills arrays from the file; on Damaged, line is the 1-based line at fault and arrays hold
// what was read before it.
SectionArrayRead ReadSectionArrayFile(const QString& path, TSectionArrays& arrays, int& line);
