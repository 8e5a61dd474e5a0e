/*
 * Writes the small text files through which the display tools learn the project name, the case
 * title and the paths of result, drawing and distance data. Each writer gathers its lines first
 * and hands them to one helper, which writes them and reports the path on failure. A case number
 * out of range or an empty path counts as nothing to do and gives true. Paths are built from
 * DataDir, ProgramDir and the case's Folder by plain joining, so these must end in "/".
 */
#include "TRProject.h"

#include "LanguageChoice.h"
#include "Rprj.h"
#include "TMeshGenerateInfo.h"
#include "TRMeshData.h"
#include "TRMeshDataItem.h"
#include "TRParamList.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

QString dqQuoted(const QString& path)
{
    return '"' + path + '"';
}

// A read-only mark on the file or its folder counts as a failure before any write is tried.
bool written(const QString& path, const QStringList& lines, QString* failed)
{
    const bool refused = MarkedReadOnly(QFileInfo(path).absolutePath()) || MarkedReadOnly(path);
    if (!refused && writeTextLinesCrLf(path, lines))
        return true;
    if (failed)
        *failed = path;
    return false;
}

// Line 4 of a result file: its first two fields, split at commas and blanks.
bool gridSize(const QByteArray& line, long long& ni, long long& nj)
{
    QList<QByteArray> fields;
    // The second number must follow a comma: "21 x, 11" gives 21 and 11, but "21 11" has no second
    // field and is refused.
    for (const QByteArray& part : line.split(','))
        fields << part.trimmed().split(' ').value(0);
    bool okI = false;
    bool okJ = false;
    ni = fields.value(0).toLongLong(&okI);
    nj = fields.value(1).toLongLong(&okJ);
    return okI && okJ && ni >= 0 && nj >= 0;
}

QByteArray withoutLineEnd(QByteArray line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

}  // namespace

bool TRProject::WritePostIni(const QString& toolPath, int n, QString* failed)
{
    if (toolPath.isEmpty() || n < 1 || n > ParamList->Count())
        return true;
    const TRParamData& c = *ParamList->GetCase(n - 1);
    const QString path = QFileInfo(toolPath).absolutePath() + "/Post.ini";
    return written(path,
                   {QFileInfo(ProjectFile).completeBaseName(), c.Title,
                    dqQuoted(DataDir + c.Folder + "Case.out"), dqQuoted(DataDir + "Distance.txt")},
                   failed);
}

bool TRProject::WritePostNewIni(const QString& toolPath, int n, QString* failed)
{
    if (toolPath.isEmpty() || n < 1 || n > ParamList->Count())
        return true;
    const TRParamData& c = *ParamList->GetCase(n - 1);
    const QString path = QFileInfo(toolPath).absolutePath() + "/PostNew.ini";
    return written(path,
                   {QFileInfo(ProjectFile).completeBaseName(), c.Title,
                    dqQuoted(DataDir + c.Folder + "Case.out"),
                    dqQuoted(DataDir + c.Folder + "HQ.dat"),
                    dqQuoted(DataDir + "DrawData.txt"), dqQuoted(DataDir + "Distance.txt"),
                    "Language =" + LanguageCode()},
                   failed);
}

// Here path is the target folder itself, while WritePostIni and WritePostNewIni take the tool's
// path and use its folder.
bool TRProject::WriteDanmenPostIni(const QString& path, int n, QString* failed)
{
    if (path.isEmpty() || n < 1 || n > ParamList->Count())
        return true;
    const QString caseOut = DataDir + ParamList->GetCase(n - 1)->Folder + "Case.out";
    const QString target = QDir(path).absolutePath() + "/danmenPost.ini";
    QFile in(caseOut);
    auto fail = [&](const QString& what) {
        if (failed)
            *failed = what;
        return false;
    };
    if (!isRegularFile(caseOut) || !in.open(QIODevice::ReadOnly))
        return fail(caseOut);
    QByteArray line;
    // A file of fewer than four lines leaves its last line here; it fails below at the latest, as
    // at least one more line is wanted.
    for (int i = 0; i < 4 && !in.atEnd(); ++i)
        line = in.readLine();
    long long ni = 0;
    long long nj = 0;
    // Dividing keeps ni * nj from overflowing before the product is formed; nj > 0 guards the
    // division.
    if (!gridSize(line, ni, nj) || (nj > 0 && ni > (1LL << 40) / nj))
        return fail(RprjText("str46") + "\n" + caseOut);
    // Lines are taken only as far as the file holds them: a size it cannot hold is refused.
    const long long wanted = ni * nj + 1;
    QStringList lines;
    // A size of 21 by 11 asks for 232 lines after the fourth.
    while (static_cast<long long>(lines.size()) < wanted && !in.atEnd())
        lines << QString::fromUtf8(withoutLineEnd(in.readLine()));
    if (static_cast<long long>(lines.size()) < wanted)
        return fail(RprjText("str46") + "\n" + caseOut);
    return written(target, lines, failed);
}

// Lists each section with its grid row, counted from 1. n is only tested and selects no case.
bool TRProject::WriteDistanceFileTo(const QString& path, int n, QString* failed)
{
    if (path.isEmpty() || n < 1)
        return true;
    const TMeshGenerateInfo& info = *SurEdit->GenerateInfo;
    QStringList lines;
    int row = 1;
    int r = 0;
    const int last = std::max(0, info.SplitNum() - 1);
    for (int s = 0; s < MeshData->Count(); ++s) {
        const double d = MeshData->GetItem(s)->Distance;
        lines << QString::number(row) + "," + QString::number(d, 'g', 15);
        // Sections past the last range stay in it.
        if (r < info.SplitNum() && r < last && d + 0.0001 >= info.SplitP2[std::size_t(r)])
            ++r;
        if (r < info.SplitNum())
            row += info.Split[std::size_t(r)];
    }
    return written(path, lines, failed);
}

bool TRProject::WriteDistanceFile()
{
    // The 1 merely passes the case number test.
    return WriteDistanceFileTo(DataDir + "Distance.txt", 1);
}

bool TRProject::WritePreIni()
{
    // The grid named here is the work copy in the program folder, not one in the data folder.
    return written(ProgramDir + "Pre/Pre.ini",
                   {QFileInfo(ProjectFile).completeBaseName(),
                    dqQuoted(ProgramDir + "calcdata.txt"),
                    dqQuoted(DataDir + "DrawData.txt"), dqQuoted(DataDir + "Distance.txt"),
                    "Language =" + LanguageCode()},
                   nullptr);
}
