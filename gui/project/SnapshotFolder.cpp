/*
 * Prepares a per-user folder through POSIX calls and clears snapshot files from it. The path
 * depends on the user id alone, so something else may already lie there; prepare therefore judges
 * the entry it finds after mkdir, and each refusal returns false with a reason text.
 * removeSnapshots goes by file names and runs no such check itself.
 */
#include "SnapshotFolder.h"

#include "ProgramDir.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

QString SnapshotFolder::path()
{
    return JoinPath(TempDir(), QStringLiteral("VekSTemp-%1").arg(unsigned(getuid())));
}

bool SnapshotFolder::prepare(const QString& folder, QString* reason)
{
    const QByteArray native = QFile::encodeName(folder);
    auto fail = [reason](const QString& text) {
        if (reason)
            *reason = text;
        return false;
    };
    // EEXIST goes on to the checks below, which decide whether the existing entry will do.
    if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // lstat, so that a symbolic link planted in place of the folder is seen as a link.
    struct stat info {};
    if (lstat(native.constData(), &info) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISLNK(info.st_mode))
        return fail(QStringLiteral("is a symbolic link"));
    if (!S_ISDIR(info.st_mode))
        return fail(QStringLiteral("is not a folder"));
    if (info.st_uid != getuid())
        return fail(QStringLiteral("belongs to another user"));
    if ((info.st_mode & 0077) != 0 && chmod(native.constData(), 0700) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    return true;
}

void SnapshotFolder::removeSnapshots(const QString& folder)
{
    // At least one digit is required: calcdata12.csv matches, calcdata.csv does not.
    static const QRegularExpression snapshotName(
        QStringLiteral("^(calcdata[0-9]+\\.(csv|txt)|Surface[0-9]+\\.csv)$"));
    QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        if (snapshotName.match(name).hasMatch())
            QFile::remove(dir.filePath(name));
}
