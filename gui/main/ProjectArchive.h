#pragma once

#include <QString>
#include <QStringList>

// A project's archive: the project file <name>.vek and its data folder <name>.file at the top
// level of one zip file, and the safe unpacking of such an archive into a folder.

// Writes the archive of the project file and its data folder (recursively, deflated at the
// best level, links left out) to a temporary file renamed into place. False with the reason
// in *error; then no archive remains and nothing else was touched.
bool WriteProjectArchive(const QString& projectFile, const QString& archive, QString* error);

// What unpacking an archive into a folder would do, before anything is written.
struct ArchivePlan {
    bool readable = false;
    QString error;           // why the archive could not be read
    QString refusedEntry;    // the first entry that would leave the folder, if any
    int replaced = 0;        // files of the folder that the archive would replace
};
ArchivePlan PlanArchiveImport(const QString& archive, const QString& folder);

// Unpacks every entry into the folder. The project file it wrote at the archive's top level
// (the first in archive order) goes into *project, empty when there is none. False with the
// entry in *error when one could not be written.
bool UnpackArchive(const QString& archive, const QString& folder, QString* project,
                   QString* error);
