#pragma once

#include <QString>

// Makes the computational grid of the sample project with the project's own grid generator:
// the sample's surveyed sections, five grid rows per survey interval, the blocks across the
// river at the sections' block flags (3, 7 and 3 lateral steps), then the node attributes as
// the attribute step would set them: roughness 0.03 in the channel and 0.04 on the
// floodplains, every node erodible except the revetted outer bank.
// Used by the make_sample_grid program and by the test that keeps the bundled grid current.

// sampleDir: the folder holding Sample.file/Surface.csv; the grid goes to outPath and the
// generator's grid rows (calcdata.csv) beside it. False with a reason when the sections cannot
// be read or the generator refuses them.
bool MakeSampleGrid(const QString& sampleDir, const QString& outPath, QString* reason);
