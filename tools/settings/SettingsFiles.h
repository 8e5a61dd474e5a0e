#pragma once

#include "TDoc.h"

#include <QString>
#include <QStringList>

// The files the settings dialogs read and write: POST.ini in the program folder, the result
// file, Distance.txt, the settings file (lonplot.ini, xsplot.ini, planset.ini) and the old
// plot file that Cancel removes.

namespace veks::settings {

// POST.ini (any letter case) from the folder: names on lines 1 and 2, the result path on
// line 3 and the Distance.txt path on line 4, double quotes removed when present. A missing
// file or line leaves the field empty.
void ReadPostIniInto(TDoc& doc, const QString& folder);

// Distance.txt into the section table (drawn 1, side 0, no comment). False with a message
// naming the file when it is missing, unreadable or empty.
bool ReadDistanceInto(TDoc& doc, QString& error);

// The node counts and the time of every complete block (a block cut short is not offered);
// also the output interval and the caption fields of the first block. No message on failure.
void ReadCaseOutInto(TDoc& doc);

// The first four lines of the old settings file; a missing file or line gives the default.
QStringList LoadSettingsHead(const QString& path, const QString& elevationMargin);

// Removes <folder of the result path>/<name> when the result file is there and the plot file
// is a file of that folder (no link); nothing without a path.
void DeletePlotFile(const QString& resultPath, const QString& name);

}  // namespace veks::settings
