#include "TRProject.h"

#include "MessageService.h"
#include "ProgramDir.h"
#include "RiverFileText.h"
#include "Rprj.h"
#include "SectionArrayReader.h"
#include "TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>

namespace {

bool copyTree(const QString& source, const QString& target)
{
    if (!QDir().mkpath(target))
        return false;
    bool ok = true;
    const QDir dir(source);
    const auto entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        const QString to = JoinPath(target, entry.fileName());
        if (entry.isSymLink())
            continue;   // links are not followed out of the folder
        if (entry.isDir()) {
            ok = copyTree(entry.filePath(), to) && ok;
        } else {
            ok = copyFileDurably(entry.filePath(), to) && ok;
        }
    }
    return ok;
}

// Fields of a line split at commas, blanks around each ignored. A field in double quotes keeps
// its commas (a doubled quote stands for one); only file names are ever written that way.
QStringList splitFields(const QString& line)
{
    QStringList fields;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"' && cell.trimmed().isEmpty()) {
            quoted = true;
            cell.clear();
        } else if (c == ',') {
            fields << cell.trimmed();
            cell.clear();
        } else {
            cell += c;
        }
    }
    fields << cell.trimmed();
    return fields;
}

// A line whose fields are all empty holds no record.
bool blankRecord(const QStringList& cells)
{
    return std::all_of(cells.begin(), cells.end(), [](const QString& c) { return c.isEmpty(); });
}

QString quotedName(const QString& name)
{
    if (!name.contains(',') && !name.contains('"'))
        return name;
    QString inner = name;
    inner.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return "\"" + inner + "\"";
}

// A picture of the data folder is named by its bare file name: no folder, no "..".
bool bareFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains('/') && !name.contains('\\') && name != "." &&
           name != "..";
}

QString formatInt15(int value)
{
    return FormatInt(value, 15) + ",";
}

QString formatReal15(double value)
{
    return FormatFixed(value, 15, 4) + ",";
}

}  // namespace

bool TRProject::CopyIntoDataDir(const QString& source, const QString& targetName)
{
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return true;
    const QString target = DataDir + (targetName.isEmpty() ? FileNamePart(source) : targetName);
    if (SameFilePath(source, target))
        return true;
    return CopyFileBlockwise(source, target);
}

bool TRProject::CopyFileBlockwise(const QString& source, const QString& target)
{
    if (!QFileInfo(source).isFile())
        return true;
    // Copying a file onto itself would truncate it first.
    if (SameFilePath(source, target))
        return true;
    // Through a temporary and a rename: a kill or a full disk leaves the old target whole.
    return copyFileDurably(source, target);
}

bool TRProject::CopyFile(const QString& source, const QString& destination)
{
    return CopyFileOver(source, destination);
}

bool TRProject::ShellCopy(const QString& source, const QString& target, uint16_t flags)
{
    (void)flags;   // silent, no confirmation: the only way we copy
    const QFileInfo from(source);
    bool ok = false;
    // An existing target folder receives the source inside it.
    const QString to = QFileInfo(target).isDir() ? JoinPath(target, from.fileName()) : target;
    if (from.isDir())
        ok = !SameFilePath(source, to) && copyTree(source, to);
    else if (from.isFile())
        ok = CopyFile(source, to);
    QCoreApplication::processEvents();
    return ok;
}

bool TRProject::ShellDelete(const QString& path, uint16_t flags)
{
    (void)flags;
    bool ok = false;
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // Never a whole tree by accident: no empty path, no root, no home folder.
    if (path.isEmpty() || canonical == "/" || canonical == QDir::homePath()) {
        ok = false;
    } else if (info.isSymLink() || info.isFile()) {
        ok = QFile::remove(path);
    } else if (info.isDir()) {
        ok = QDir(path).removeRecursively();
    }
    QCoreApplication::processEvents();
    return ok;
}

bool TRProject::ReadSectionArrays(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return true;
    // Read into a copy: a damaged file leaves the arrays of the last good read.
    TSectionArrays read;
    int line = 0;
    switch (ReadSectionArrayFile(path, read, line)) {
    case SectionArrayRead::Unreadable:
        ShowError(RprjText("str17") + "\n" + RprjText("str18"), RprjText("str9"));
        return false;
    case SectionArrayRead::Damaged:
        ShowError(RprjText("str43") + "\n" + path + QStringLiteral(" (%1)").arg(line),
                  RprjText("str9"));
        return false;
    case SectionArrayRead::Read:
        break;
    }
    SectionArrays = std::move(read);
    SectionArrays.DistanceA = &SectionArrays.Distance;
    SectionArrays.DistanceB = &SectionArrays.Distance;
    return true;
}

bool TRProject::ReadBackImages(const QString& path)
{
    QStringList lines;
    if (path.isEmpty() || !QFileInfo(path).isFile() || !readTextLines(path, lines))
        return true;
    QStringList refused;
    const auto reportRefused = qScopeGuard([&] {
        if (!refused.isEmpty())
            ShowWarning(RprjText("str91") + "\n" + refused.join('\n'), RprjText("str9"));
    });
    for (int n = 0; n < lines.size(); ++n) {
        if (lines[n].isEmpty())
            break;
        const QStringList cells = splitFields(lines[n]);
        if (blankRecord(cells))
            continue;
        auto image = std::make_unique<TRSurEdit>();
        bool ok = cells.size() >= 17;
        auto integer = [&](int column, int& field) {
            ok = ok && ParseInteger(cells[column - 1], field);
        };
        auto real = [&](int column, double& field) {
            ok = ok && ParseReal(cells[column - 1], field);
        };
        integer(1, image->Visible);
        integer(2, image->OffsetX);
        integer(3, image->OffsetY);
        integer(4, image->TuneX);
        integer(5, image->TuneY);
        integer(6, image->SizeX);
        integer(7, image->SizeY);
        real(8, image->Scale);
        integer(9, image->RotBaseX);
        integer(10, image->RotBaseY);
        real(11, image->Rotation);
        integer(12, image->Contrast);
        if (ok)
            image->FileName = cells[12];
        integer(14, image->HorzOffsetX);
        integer(15, image->HorzOffsetY);
        real(16, image->HorzScale);
        real(17, image->HorzRotation);
        if (!ok) {
            ShowError(RprjText("str43") + "\n" + path + QStringLiteral(" (%1)").arg(n + 1),
                      RprjText("str9"));
            return false;
        }
        if (!bareFileName(image->FileName)) {
            // A name reaching out of the data folder is never read, drawn or deleted.
            refused << QStringLiteral("%1 (%2): %3").arg(path).arg(n + 1).arg(image->FileName);
            continue;
        }
        const QString name = image->FileName;
        BackImageList.push_back(TBackImageEntry{name, std::move(image)});
    }
    return true;
}

bool TRProject::DeleteDataFile(const QString& name) const
{
    if (!bareFileName(name) || DataDir.isEmpty())
        return false;
    const QFileInfo file(DataDir + name);
    const QString folder = QFileInfo(DataDir).canonicalFilePath();
    // Only a file whose real place is inside the data folder is removed, never a link's target.
    if (!file.exists() || file.isSymLink() || folder.isEmpty() ||
        QFileInfo(file.canonicalFilePath()).path() != folder)
        return false;
    return QFile::remove(file.filePath());
}

bool TRProject::SaveBackImages(const QString& path)
{
    if (path.isEmpty())
        return true;
    CrLfWriter out;
    for (const TBackImageEntry& entry : BackImageList) {
        const TRSurEdit& e = *entry.Image;
        out.line(formatInt15(e.Visible) + formatInt15(e.OffsetX) + formatInt15(e.OffsetY)
                 + formatInt15(e.TuneX) + formatInt15(e.TuneY) + formatInt15(e.SizeX)
                 + formatInt15(e.SizeY) + formatReal15(e.Scale) + formatInt15(e.RotBaseX)
                 + formatInt15(e.RotBaseY) + formatReal15(e.Rotation) + formatInt15(e.Contrast)
                 + quotedName(e.FileName) + "," + formatInt15(e.HorzOffsetX)
                 + formatInt15(e.HorzOffsetY)
                 + formatReal15(e.HorzScale) + formatReal15(e.HorzRotation));
    }
    return out.save(path);
}
