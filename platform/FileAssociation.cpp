/*
 * Makes a desktop open *.vek files with the program by writing a MIME package, a desktop entry and
 * a default choice under one data folder. WriteVekAssociation takes these steps in that order and
 * stops at the first failure, leaving what the earlier steps wrote. The same MIME type string ties
 * the three together, so each takes it from one constant. The cache tools run last, once the files
 * they read are in place.
 */
#include "FileAssociation.h"

#include "IniFile.h"
#include "ProgramDir.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Exec keys quote an argument in double quotes, with ", `, $ and \ escaped by a backslash.
QString quotedExecArgument(const QString& path)
{
    // The quotes keep a path with spaces as one argument: /opt/my app/veks becomes "/opt/my
    // app/veks".
    QString escaped;
    for (const QChar c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return '"' + escaped + '"';
}

QString xmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    // The folder may not exist yet in a fresh data home. The result of mkpath is not looked at,
    // since a missing folder makes the write below fail.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (writeBytes(path, bytes))
        return true;
    if (error)
        *error = path;
    return false;
}

// The desktop's caches learn of the new type when their tools are installed; without them
// the files alone still serve.
void refreshCaches(const QString& dataHome)
{
    const QString mime = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    // Waits for the tool to end; its exit code is ignored, so a failed refresh does not fail the
    // association.
    if (!mime.isEmpty())
        QProcess::execute(mime, {JoinPath(dataHome, QStringLiteral("mime"))});
    const QString apps = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (!apps.isEmpty())
        QProcess::execute(apps, {JoinPath(dataHome, QStringLiteral("applications"))});
}

}  // namespace

bool WriteVekAssociation(const VekAssociation& a, QString* error)
{
    const QString home = a.dataHome.isEmpty()
                             ? QStandardPaths::writableLocation(
                                   QStandardPaths::GenericDataLocation)
                             : a.dataHome;
    const QString type = QString::fromLatin1(kVekMimeType);
    // The description is free text inside XML, so it is escaped; a raw & or < would break the
    // package.
    const QByteArray package =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"" + type.toUtf8() + "\">\n"
        "    <comment>" + xmlEscaped(a.description).toUtf8() + "</comment>\n"
        "    <glob pattern=\"*.vek\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n";
    if (!writeFile(JoinPath(home, QStringLiteral("mime/packages/veks-project.xml")), package,
                   error))
        return false;
    // An entry value ends at the line's end, so line breaks in the description become spaces.
    const QByteArray entry = "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=VekS\n"
                             "Comment=" + QString(a.description).replace('\n', ' ').toUtf8() + "\n"
                             "Exec=" + quotedExecArgument(a.programPath).toUtf8() + " %f\n"
                             "MimeType=" + type.toUtf8() + ";\n"
                             "Terminal=false\n"
                             "NoDisplay=true\n";
    if (!writeFile(JoinPath(home, QStringLiteral("applications/veks.desktop")), entry, error))
        return false;
    // The data folder's applications/mimeapps.list is still read by xdg-open and the desktops.
    const QString mimeApps = JoinPath(home, QStringLiteral("applications/mimeapps.list"));
    // Loads the list already there, so the user's defaults for other types are written back with
    // the new one.
    IniFile defaults(mimeApps);
    if (!defaults.writeString(QStringLiteral("Default Applications"), type,
                              QStringLiteral("veks.desktop"))) {
        if (error)
            *error = mimeApps;
        return false;
    }
    refreshCaches(home);
    return true;
}
