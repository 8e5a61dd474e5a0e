/*
 * Packs a project file and its data folder into one zip file and unpacks such an archive into a
 * folder. Planning and unpacking send each entry name through targetOf, so both refuse names by
 * the same rule. The plan writes nothing, which lets a caller ask before files are replaced.
 * UnpackArchive does not consult a plan: it checks each entry just before writing it, so entries
 * ahead of a refused one are already on disk.
 */
#include "ProjectArchive.h"

#include "ZipReader.h"
#include "ZipWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Cuts only the last suffix: "a.b.vek" gives "a.b".
QString baseNameOf(const QString& projectFile)
{
    return QFileInfo(projectFile).completeBaseName();
}

// The entry's path inside the folder, or an empty text when the entry would leave it: an
// absolute name, a ".." part, or a link on the way (links are not followed).
QString targetOf(const QString& entry, const QString& folder)
{
    QString name = entry;
    // Done before the checks, so that "..\x" is split and refused just like "../x".
    name.replace('\\', '/');
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (name.isEmpty() || name.startsWith('/') || drive.match(name).hasMatch())
        return QString();
    const QStringList parts = name.split('/', Qt::SkipEmptyParts);
    // Whole parts are compared: "a..b" passes, while "a/../b" is refused although it would end
    // inside the folder.
    if (parts.isEmpty() || parts.contains(QStringLiteral("..")))
        return QString();
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString target = QDir::cleanPath(root + "/" + name);
    // The added slash keeps siblings out: with root /p/a, the path /p/ab does not match. An entry
    // named "." ends up as the root itself and is refused here too.
    if (!target.startsWith(root + "/"))
        return QString();
    QString walk = root;
    for (const QString& part : parts) {
        walk += "/" + part;
        if (QFileInfo(walk).isSymLink())
            return QString();
    }
    return target;
}

}  // namespace

bool WriteProjectArchive(const QString& projectFile, const QString& archive, QString* error)
{
    const QString name = baseNameOf(projectFile);
    const QString dataDir = QFileInfo(projectFile).absolutePath() + "/" + name + ".file";
    // The archive may be saved inside the data folder; the loop skips this path so that it does
    // not pack an earlier copy of itself.
    const QString self = QFileInfo(archive).absoluteFilePath();
    ZipWriter zip;
    bool ok = zip.Open(archive) && zip.AddFile(name + ".vek", projectFile, 9);
    if (ok && QFileInfo(dataDir).isDir() && !QFileInfo(dataDir).isSymLink()) {
        ok = zip.AddDirectory(name + ".file/");
        QDirIterator it(dataDir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (ok && it.hasNext()) {
            const QFileInfo info(it.next());
            // Links stay out of the archive; the iterator does not enter linked folders.
            if (info.isSymLink() || info.absoluteFilePath() == self)
                continue;
            const QString entry =
                name + ".file/" + QDir(dataDir).relativeFilePath(info.absoluteFilePath());
            if (info.isDir())
                ok = zip.AddDirectory(entry + "/");
            else if (info.isFile())
                ok = zip.AddFile(entry, info.absoluteFilePath(), 9);
        }
    }
    ok = ok && zip.Close();
    if (!ok && error)
        *error = zip.ErrorText();
    return ok;
}

ArchivePlan PlanArchiveImport(const QString& archive, const QString& folder)
{
    ArchivePlan plan;
    ZipReader zip;
    if (!zip.Open(archive)) {
        plan.error = zip.ErrorText();
        return plan;
    }
    // Set before the entries are checked, so a refused entry still leaves this true; callers must
    // look at refusedEntry too.
    plan.readable = true;
    for (const ZipReader::Entry& entry : zip.Entries()) {
        const QString target = targetOf(entry.name, folder);
        if (entry.isLink || target.isEmpty()) {
            plan.refusedEntry = entry.name;
            return plan;
        }
        if (!entry.isDirectory && QFileInfo::exists(target))
            ++plan.replaced;
    }
    return plan;
}

bool UnpackArchive(const QString& archive, const QString& folder, QString* project,
                   QString* error)
{
    if (project)
        project->clear();
    ZipReader zip;
    if (!zip.Open(archive)) {
        if (error)
            *error = archive + ": " + zip.ErrorText();
        return false;
    }
    const auto& entries = zip.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ZipReader::Entry& entry = entries[i];
        const QString target = targetOf(entry.name, folder);
        if (entry.isLink || target.isEmpty()) {
            if (error)
                *error = entry.name;
            return false;
        }
        // Parent folders are made on demand, since an archive need not list them. A folder
        // standing where a file should go fails the entry.
        const bool made = entry.isDirectory
                              ? QDir().mkpath(target)
                              : QDir().mkpath(QFileInfo(target).absolutePath())
                                    && !QFileInfo(target).isDir() && zip.Extract(i, target);
        if (!made) {
            if (error)
                *error = entry.name;
            return false;
        }
        // The raw entry name is tested, hence both kinds of separator.
        const bool topLevel = !entry.name.contains('/') && !entry.name.contains('\\');
        if (project && project->isEmpty() && topLevel && !entry.isDirectory
            && entry.name.endsWith(QLatin1String(".vek"), Qt::CaseInsensitive))
            *project = target;
    }
    return true;
}
