#pragma once

#include <QString>

class TVeksPluginItem;

// The file work of registering and deleting plug-ins: an engine lives in its own folder
// Solver/<jp|en>/<caption>/ of the program folder, display tools in Post/, edit tools in Pre/.
// Captions name folders, so only a single path component is accepted, and a delete never
// reaches outside the plug-in's own folder, whatever the settings file says.

// A caption that names one folder: not blank, no "/" or "\", not "." or "..".
bool IsValidPluginCaption(const QString& caption);

// The engine root of a language code ("1": Solver/en/, else Solver/jp/), with a trailing "/".
QString EngineRoot(const QString& programDir, const QString& languageCode);

// What a registration copies: the chosen files and where they go.
struct EngineFiles {
    QString exe;
    QString initSet;
    QString attrSet;
};

// Copies the three files into folder (created when missing) with their dates, then fills the
// record's paths and date texts. A file that already is its target is not copied and keeps the
// record's date. On failure nothing of the record changes and *failed names the file.
bool InstallEngineFiles(TVeksPluginItem& item, const QString& folder, const EngineFiles& files,
                        QString* failed);

// Copies a display or edit tool into folder (Post/ or Pre/, created when missing) and sets
// ExePath; on failure the record is unchanged and *failed names the file.
bool InstallToolFile(TVeksPluginItem& item, const QString& folder, const QString& source,
                     QString* failed);

// Removes the engine's folder root + caption with everything in it, links not followed; false
// when the caption names no folder of its own or the folder could not be removed.
bool DeleteEngineFolder(const QString& engineRoot, const QString& caption);

// Deletes a tool's installed file when it lies directly in folder (links resolved).
bool DeleteToolFile(const QString& folder, const QString& exePath);

// True when path, links resolved, lies inside folder.
bool LiesInside(const QString& path, const QString& folder);
