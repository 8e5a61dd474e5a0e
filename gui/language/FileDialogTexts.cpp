/*
 * Keeps one dialog's title and filter as they were set and packs them into a FileQuestion on
 * request. The filter is converted only then, so a text replaced through the properties counts
 * from the next question() on. StartFolder uses none of this state.
 */
#include "FileDialogTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

FileDialogTexts::FileDialogTexts(const QString& name, QObject* owner) : QObject(owner)
{
    setObjectName(name);
}

FileQuestion FileDialogTexts::question(const QString& folder, const QString& fileName) const
{
    return FileQuestion{m_title, folder, fileName, qtFilter(m_filter)};
}

QString FileDialogTexts::qtFilter(const QString& filter)
{
    if (!filter.contains('|'))
        return filter;
    const QStringList parts = filter.split('|');
    QStringList entries;
    // Parts pair up as description and patterns; a last description without patterns is dropped,
    // so "A|*.a|B" yields only "A (*.a)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        // As a glob, "*.*" would miss names without a dot; "*.txt; *.*" becomes "*.txt *".
        for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts))
            patterns << (p.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : p.trimmed());
        QString description = parts[i].trimmed();
        const QString list = "(" + patterns.join(' ') + ")";
        // The patterns in full-width parentheses are the same list: Qt reads only ASCII ones.
        const QString wide = QStringLiteral("（") + patterns.join(' ') + QStringLiteral("）");
        // "Bitmap（*.bmp）" becomes "Bitmap (*.bmp)", not a description with two lists.
        if (description.endsWith(wide))
            description = description.chopped(wide.size()).trimmed() + " " + list;
        // Qt reads the patterns from the description's parentheses; add them when it lacks them.
        entries << (description.endsWith(list) ? description : description + " " + list);
    }
    return entries.join(QStringLiteral(";;"));
}

QString FileDialogTexts::StartFolder(const QString& file, const QString& fallback)
{
    if (!file.trimmed().isEmpty()) {
        // The file itself need not exist; only its folder is checked.
        const QString folder = QFileInfo(file).absolutePath();
        if (QFileInfo(folder).isDir())
            return folder;
    }
    if (!fallback.isEmpty() && QFileInfo(fallback).isDir())
        return QFileInfo(fallback).absoluteFilePath();
    return QDir::homePath();
}
