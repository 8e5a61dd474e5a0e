#pragma once

#include <QString>

// The private folder that holds the numbered snapshots of the grid work files. It lies in the
// system temporary folder, is named after the user, and is used only when it is a real folder
// (not a symbolic link) owned by the user with no access for others.
class SnapshotFolder {
public:
    // The folder's path for the current user: <temp>/VekSTemp-<uid>.
    static QString path();

    // Creates the folder with mode 0700 or checks an existing one (a folder of ours with wider
    // access is narrowed to 0700). False, with a reason, when it cannot be used.
    static bool prepare(const QString& folder, QString* reason = nullptr);

    // Deletes the snapshot files (calcdata<N>.csv, calcdata<N>.txt, Surface<N>.csv) in the
    // folder and nothing else; the folder stays.
    static void removeSnapshots(const QString& folder);

    // Names of snapshot n's copies of the three work files.
    static QString calcCsvName(int n) { return QStringLiteral("calcdata%1.csv").arg(n); }
    static QString calcTxtName(int n) { return QStringLiteral("calcdata%1.txt").arg(n); }
    static QString surfaceName(int n) { return QStringLiteral("Surface%1.csv").arg(n); }
};
