/*
 * Finds the program's folder, from the override if one is set and else from the running
 * executable, and builds paths with forward slashes.
 */
#include "ProgramDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString& programDirOverride()
{
    static QString folder;
    return folder;
}

QString executableFolder()
{
    // Qt's applicationDirPath() needs an application object. Before there is one, the link is
    // resolved and its last part dropped: "/opt/bin/run" gives "/opt/bin".
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section('/', 0, -2);
}

}  // namespace

QString ProgramDir()
{
    const QString& folder = programDirOverride();
    return folder.isEmpty() ? executableFolder() : folder;
}

void SetProgramDir(const QString& folder)
{
    programDirOverride() = folder;
}

QString TempDir()
{
    return QDir::tempPath();
}

QString JoinPath(const QString& folder, const QString& name)
{
    // Without this, a relative name would turn into "/name".
    if (folder.isEmpty())
        return name;
    if (folder.endsWith('/'))
        return folder + name;
    return folder + '/' + name;
}

QString FromStoredPath(const QString& path)
{
    QString result = path;
    result.replace('\\', '/');
    return result;
}
