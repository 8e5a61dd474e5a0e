#include "THQParam.h"

#include "TextFile.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdio>

QString THQParam::LoadStatus = QStringLiteral("0");

namespace {

// The comma-separated fields of a line; value(n) is empty when the line has fewer.
QStringList fieldsOf(const QString& line)
{
    QStringList parts = line.split(',');
    for (QString& part : parts)
        part = part.trimmed();
    return parts;
}

QString formatRow(const char* format, double a, double b)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return QString::fromLatin1(buffer);
}

}  // namespace

void THQParam::SetCount(int n)
{
    if (n < 0)
        return;
    H.resize(static_cast<size_t>(n), 0.0);
    Q.resize(static_cast<size_t>(n), 0.0);
}

void THQParam::Assign(const THQParam& source)
{
    H = source.H;
    Q = source.Q;
    Interval = source.Interval;
    FileName = source.FileName;
}

bool THQParam::LoadFromFile(const QString& path, QString* error)
{
    FileName = path;
    QStringList lines;
    // Leaves the rows and LoadStatus as they were; FileName already holds the new path.
    if (!QFileInfo(path).isFile() || !readTextLines(path, lines))
        return true;
    const QStringList first = fieldsOf(lines.value(0));
    bool ok = false;
    const int count = first.value(0).toInt(&ok);
    if (!ok || count < 0 || count > MaxRows) {
        LoadStatus = QStringLiteral("1");
        return true;
    }
    // Rows are reserved only for lines the file really holds: a count past them is refused.
    const qsizetype present = std::max<qsizetype>(lines.size() - 2, 0);
    // Two lines are not rows: a file of 10 lines can back a count of 8 at most.
    if (count > present) {
        if (error)
            *error = QStringLiteral("%1: line 1: %2 rows announced, the file holds %3")
                         .arg(path).arg(count).arg(present);
        return false;
    }
    // The size changes before the interval is checked, so a bad interval leaves the new row count
    // with the old Interval.
    SetCount(count);
    const int interval = first.value(1).toInt(&ok);
    if (!ok) {
        LoadStatus = QStringLiteral("1");
        return true;
    }
    LoadStatus = QStringLiteral("0");
    Interval = interval;
    // Line 2 is a header; rows follow until the count is reached or the file ends.
    for (int i = 0; i < count && i + 2 < lines.size(); ++i) {
        const QString& line = lines[i + 2];
        const QStringList fields = fieldsOf(line);
        bool okH = false;
        bool okQ = false;
        const double h = fields.value(0).toDouble(&okH);
        const double q = fields.value(1).toDouble(&okQ);
        // The rows before the faulty one keep their new values. Row i stands on line i + 3,
        // counted from 1.
        if (!okH || !okQ) {
            if (error)
                *error = QStringLiteral("%1: line %2: \"%3\"").arg(path).arg(i + 3).arg(line);
            return false;
        }
        H[static_cast<size_t>(i)] = h;
        Q[static_cast<size_t>(i)] = q;
    }
    return true;
}

bool THQParam::SaveToFile(const QString& path)
{
    FileName = path;
    CrLfWriter out;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%10d,%10d,", Count(), Interval);
    // The closing comma yields an empty last field, which the reader ignores because it takes
    // fields by position.
    out.line(QString::fromLatin1(buffer));
    out.line(QStringLiteral("         H,         Q,"));
    for (size_t i = 0; i < H.size(); ++i)
        out.line(formatRow("%10.5f,%10.5f,", H[i], Q[i]));
    return out.save(path);
}
