#include "FileDialogTexts.h"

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
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts))
            patterns << (p.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : p.trimmed());
        const QString description = parts[i].trimmed();
        const QString list = "(" + patterns.join(' ') + ")";
        // Qt reads the patterns from the description's parentheses; add them when it lacks them.
        entries << (description.endsWith(list) ? description : description + " " + list);
    }
    return entries.join(QStringLiteral(";;"));
}
