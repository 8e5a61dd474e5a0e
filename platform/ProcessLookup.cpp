/*
 * Lists running programs by walking the numbered folders of a process table and taking each name
 * from the executable link, or else from the command line. The table's folder is shared static
 * state, read afresh by each listing.
 */
#include "ProcessLookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The program of a process: its executable link where we may read it, else the first word of
// its command line.
QString programName(const QString& pidFolder)
{
    const QString exe = QFileInfo(pidFolder + "/exe").symLinkTarget();
    // Linux adds " (deleted)", 10 characters, when the file was removed or replaced while running:
    // "/opt/app (deleted)" gives "app".
    if (!exe.isEmpty())
        return QFileInfo(exe.endsWith(QLatin1String(" (deleted)")) ? exe.chopped(10) : exe)
            .fileName();
    QFile cmdline(pidFolder + "/cmdline");
    if (!cmdline.open(QIODevice::ReadOnly))
        return QString();
    // Zero bytes separate the arguments. Kernel threads have an empty command line, so their name
    // is empty and they are left out.
    const QByteArray first = cmdline.read(4096).split('\0').value(0);
    return QFileInfo(QString::fromLocal8Bit(first)).fileName();
}

QString& tableFolder()
{
    static QString folder;
    return folder;
}

}  // namespace

void SetProcessTableFolder(const QString& folder)
{
    tableFolder() = folder;
}

QStringList RunningProgramNames()
{
    QStringList names;
    const QDir proc(tableFolder().isEmpty() ? QStringLiteral("/proc") : tableFolder());
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Only process folders have numeric names; others, such as "sys", are skipped.
        bool numeric = false;
        entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QString name = programName(proc.filePath(entry));
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

bool IsProgramRunning(const QString& name)
{
    return !name.isEmpty() && RunningProgramNames().contains(name, Qt::CaseSensitive);
}
