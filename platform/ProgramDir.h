#pragma once

#include <QString>

// The program folder: where the running executable and the installation data live, and where
// the program writes its work files. Tests may point it elsewhere.
QString ProgramDir();
void SetProgramDir(const QString& folder);

// The system temporary folder (TMPDIR, else /tmp).
QString TempDir();

// Joins a folder and a file name with one "/".
QString JoinPath(const QString& folder, const QString& name);

// Turns a stored Windows-style path ("a\b") into ours.
QString FromStoredPath(const QString& path);
