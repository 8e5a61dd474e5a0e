/*
 * Moves data between a case's text files and a TDoc, keeping no state of its own. ReadPostIniInto
 * has to run first, because it supplies the paths that the Distance.txt and result readers open.
 * Only the Distance.txt reader reports failure; the other two just return early. LoadSettingsHead
 * and DeletePlotFile work from paths and touch no document.
 */
#include "SettingsFiles.h"

#include "CommonLib.h"
#include "PostIni.h"
#include "TextFile.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace veks::settings {

namespace {

// Only a full pair of quotes is removed, and blanks inside it stay. A lone quote both starts and
// ends its text, so the size test keeps it.
QString Unquoted(const QString& line)
{
    const QString s = TrimBlanks(line);
    if (s.size() >= 2 && s.startsWith('"') && s.endsWith('"'))
        return s.mid(1, s.size() - 2);
    return s;
}

bool ToWhole(const QString& text, int& value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

// The fields of a comma-separated line up to the first empty one, in one pass over the line.
QStringList FieldsUpToAnEmptyOne(const QString& line)
{
    QStringList fields;
    for (const QStringView part : QStringView(line).split(u',')) {
        const QString field = TrimBlanks(part.toString());
        if (field.isEmpty())
            break;
        fields << field;
    }
    return fields;
}

}  // namespace

void ReadPostIniInto(TDoc& doc, const QString& folder)
{
    const std::string found = veks::plot::FindFileNoCase(folder.toStdString(), "post.ini");
    QStringList lines;
    if (found.empty() || !readTextLines(QString::fromStdString(found), lines))
        return;
    // The array follows the line order of the file. The two names are taken untrimmed; only the
    // paths pass through Unquoted.
    QString* fields[] = {&doc.ProjectName, &doc.CaseTitle, &doc.ResultPath, &doc.DistancePath};
    for (int k = 0; k < 4 && k < lines.size(); ++k)
        *fields[k] = k < 2 ? lines[k] : Unquoted(lines[k]);
}

bool ReadDistanceInto(TDoc& doc, QString& error)
{
    QStringList lines;
    if (doc.DistancePath.isEmpty()) {
        error = QStringLiteral("Distance.txt: no path is given in POST.ini");
        return false;
    }
    if (!readTextLines(doc.DistancePath, lines)) {
        error = doc.DistancePath + QStringLiteral(": the file cannot be read");
        return false;
    }
    if (lines.isEmpty()) {
        error = doc.DistancePath + QStringLiteral(": the file is empty");
        return false;
    }
    // Old rows go only once the file is read and not empty. Each line then makes a row, blank ones
    // included.
    doc.Sections.clear();
    for (const QString& line : lines) {
        TSectionRow row;
        row.Number = GetField(line, 0);
        row.Distance = GetField(line, 1);
        doc.Sections.push_back(row);
    }
    return true;
}

void ReadCaseOutInto(TDoc& doc)
{
    QStringList lines;
    if (doc.ResultPath.isEmpty() || !QFileInfo(doc.ResultPath).isFile()
        || !readTextLines(doc.ResultPath, lines) || lines.size() < 4)
        return;
    const qsizetype L = lines.size();
    // Parsed into locals first, so counts that fail a check never reach the document.
    int ni = 0, nj = 0;
    if (!ToWhole(GetField(lines[3], 0), ni) || !ToWhole(GetField(lines[3], 1), nj))
        return;
    // The head holds a line per node: counts the file has no room for are no counts.
    if (ni < 1 || nj < 1 || static_cast<long long>(ni) * nj > L)
        return;
    doc.NI = ni;
    doc.NJ = nj;
    bool ok = false;
    const double interval = GetField(lines[1], 2).toDouble(&ok);
    if (ok)
        doc.OutputInterval = QString::number(std::llround(interval));
    const long long N = static_cast<long long>(ni) * nj;
    if (N <= 0)
        return;
    // Five lines and N node lines precede the first block, and a block takes N + 2 lines. With N =
    // 6 and L = 27, (27 - 6 - 5) / 8 gives 2 blocks, with times at indexes 11 and 19; with L = 26
    // the division drops the cut block and gives 1.
    const long long T = (L - N - 5) >= 0 ? (L - N - 5) / (N + 2) : 0;
    for (long long k = 0; k < T; ++k)
        doc.Times << GetField(lines[N * (k + 1) + 2 * k + 5], 0);
    if (T > 0)
        doc.ColumnNames << FieldsUpToAnEmptyOne(lines[N + 6]);
}

QStringList LoadSettingsHead(const QString& path, const QString& elevationMargin)
{
    QStringList head = {QStringLiteral("geomshape.txt"), QStringLiteral("9  2"),
                        QStringLiteral("20  40"), elevationMargin};
    QStringList old;
    if (readTextLines(path, old)) {
        for (int k = 0; k < 4 && k < old.size(); ++k)
            head[k] = old[k];
    }
    return head;
}

void DeletePlotFile(const QString& resultPath, const QString& name)
{
    // Only a case folder, the one that holds the result, loses its plot file; a path that
    // names no result leaves every folder alone.
    if (resultPath.isEmpty() || !isRegularFile(resultPath))
        return;
    const QString folder = QString::fromStdString(
        veks::plot::FolderOfStoredPath(resultPath.toStdString()));
    // Joined without a separator, so the folder text has to end in one.
    const QString path = folder + name;
    const QFileInfo plot(path);
    // isFile() follows a link to its target, hence the separate link test.
    if (plot.isFile() && !plot.isSymLink())
        QFile::remove(path);
}

}  // namespace veks::settings
