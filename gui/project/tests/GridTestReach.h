#pragma once

#include <QString>

#include <vector>

class TRProject;

// A meandering reach of surveyed sections 50 m apart, 200 m wide, 41 points each with five
// block flags, laterals and elevations slightly uneven. Filled into the project's sections.
void FillMeanderReach(TRProject& project, int sections);

// Division settings of one range over the whole reach: rowsPerStretch rows between sections
// and the given lateral blocks; two ranges of different rows when perRange is set.
void DivideMeanderReach(TRProject& project, int rowsPerStretch, const std::vector<int>& blocks,
                        bool perRange);

// The generator's three work files of the program folder, concatenated.
QByteArray GeneratedWorkFiles(const TRProject& project);
