/*
 * Installs a plug-in's files into the program folder, records where they went, and removes them
 * again. Both installers compare source and target through resolved, so a file chosen from its
 * installed place is not copied over itself, and hand other files to copyWithDate. The caller's
 * record changes only once the file work has succeeded. Both deletes first refuse links and then
 * ask LiesInside, which compares paths with their links resolved, before they remove something
 * from disk.
 */
#include "PluginFiles.h"

#include "ProgramDir.h"
#include "TextFile.h"
#include "TVeksPlugin.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString withSlash(const QString& folder)
{
    return folder.endsWith('/') ? folder : folder + '/';
}

// A file's date as the system writes dates and times.
QString dateTimeText(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy/MM/dd H:mm:ss"));
}

// Resolves links of the path, or of its folder when the file itself does not exist.
QString resolved(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // canonicalFilePath is empty for a file that does not exist yet, as an install target may not.
    // Resolving its folder instead still gives a path that can be compared; the result is empty
    // only when the folder is missing too.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QString() : JoinPath(folder, info.fileName());
}

// Copies source over target and gives the copy the source's last-write time.
bool copyWithDate(const QString& source, const QString& target)
{
    const QFileInfo from(source);
    if (!from.isFile())
        return false;
    QByteArray bytes;
    if (!readBytes(source, bytes))
        return false;
    ReplacingFile copy;
    if (!copy.openFor(target))
        return false;
    copy.copyModeFrom(source);
    // The chain stops at the first failure, so commit is reached only after all bytes are written
    // and the date is set.
    return copy.write(bytes) == bytes.size()
           && copy.setFileTime(from.lastModified(), QFileDevice::FileModificationTime)
           && copy.commit();
}

struct PlannedCopy {
    QString source;
    QString target;
    QString* path;
    QString* date;
};

}  // namespace

bool IsValidPluginCaption(const QString& caption)
{
    // The checks see the trimmed name, so " .. " is refused like "..". DeleteEngineFolder trims
    // the same way before it builds its path.
    const QString name = caption.trimmed();
    return !name.isEmpty() && !name.contains('/') && !name.contains('\\') && name != "."
           && name != "..";
}

QString EngineRoot(const QString& programDir, const QString& languageCode)
{
    const QString language = languageCode == QLatin1String("1") ? QStringLiteral("Solver/en/")
                                                               : QStringLiteral("Solver/jp/");
    return withSlash(programDir) + language;
}

bool InstallEngineFiles(TVeksPluginItem& item, const QString& folder, const EngineFiles& files,
                        QString* failed)
{
    const QString target = withSlash(folder);
    if (!QDir().mkpath(target)) {
        if (failed)
            *failed = target;
        return false;
    }
    // The paths and dates are collected in a copy, which the pointers in copies refer to. A
    // failure at the third file thus leaves item as it was, though files copied before it stay in
    // the folder.
    TVeksPluginItem result = item;
    const PlannedCopy copies[] = {
        {files.exe, target + QFileInfo(files.exe).fileName(), &result.ExePath,
         &result.ExeDateTime},
        {files.initSet, target + QFileInfo(files.initSet).fileName(), &result.InitSet,
         &result.InitDateTime},
        {files.attrSet, target + QFileInfo(files.attrSet).fileName(), &result.AttrSet,
         &result.AttrDateTime},
    };
    for (const PlannedCopy& c : copies) {
        // Source and target may be one file under different spellings or through a link. ExePath,
        // InitSet or AttrSet then takes the chosen path.
        if (resolved(c.source) == resolved(c.target)) {
            *c.path = c.source;
            continue;
        }
        if (!copyWithDate(c.source, c.target)) {
            if (failed)
                *failed = c.source;
            return false;
        }
        *c.path = c.target;
        *c.date = dateTimeText(QFileInfo(c.source).lastModified());
    }
    item = result;
    return true;
}

bool InstallToolFile(TVeksPluginItem& item, const QString& folder, const QString& source,
                     QString* failed)
{
    const QString target = withSlash(folder) + QFileInfo(source).fileName();
    if (resolved(source) != resolved(target)
        && (!QDir().mkpath(folder) || !copyWithDate(source, target))) {
        if (failed)
            *failed = source;
        return false;
    }
    item.ExePath = target;
    return true;
}

bool LiesInside(const QString& path, const QString& folder)
{
    const QString inner = resolved(path);
    const QString outer = QFileInfo(folder).canonicalFilePath();
    // The added "/" keeps a sibling with the same beginning out: "/p/Post2/a" does not start with
    // "/p/Post/". The folder itself does not count as inside either.
    return !inner.isEmpty() && !outer.isEmpty() && inner.startsWith(withSlash(outer));
}

bool DeleteEngineFolder(const QString& engineRoot, const QString& caption)
{
    if (!IsValidPluginCaption(caption))
        return false;
    const QString folder = withSlash(engineRoot) + caption.trimmed();
    const QFileInfo info(folder);
    // The folder itself must be a real folder of the engine root, not a link out of it.
    if (info.isSymLink() || !info.isDir() || !LiesInside(folder, engineRoot))
        return false;
    return QDir(folder).removeRecursively();
}

bool DeleteToolFile(const QString& folder, const QString& exePath)
{
    const QFileInfo info(exePath);
    if (info.isSymLink() || !info.isFile() || !LiesInside(exePath, folder))
        return false;
    return QFile::remove(exePath);
}
