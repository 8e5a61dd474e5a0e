#pragma once

#include <QString>

// The ".vek" association of project files: a freedesktop MIME type with the glob "*.vek" and a
// desktop entry that opens such files with the program, made the type's default. Written only
// on the user's request.
struct VekAssociation {
    QString dataHome;      // the user's data folder (empty: XDG_DATA_HOME or ~/.local/share)
    QString programPath;   // absolute path of the running program
    QString description;   // the file type in words
};

// Writes the MIME package, the desktop entry and the default choice; false with the path that
// failed in *error.
bool WriteVekAssociation(const VekAssociation& association, QString* error);

inline constexpr const char* kVekMimeType = "application/x-veks-project";
