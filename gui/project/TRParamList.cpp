/*
 * Keeps the ordered, owning list of computation cases and carries it between memory and the case
 * folders of a data folder. Loading scans the sub-folders and fills one case from each; saving
 * writes the modified cases back, with a property text whose lines are known by position alone, so
 * reader and writer must keep the same order. Adding, deleting and swapping end in a renumbering,
 * so that each Index matches the case's place. Numbers for new cases come from a scan of folders
 * and titles, not from the length of the list.
 */
#include "TRParamList.h"

#include "BoolText.h"
#include "LangText.h"
#include "ProgramDir.h"
#include "Rprj.h"
#include "TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

QString langText(const char* key)
{
    return GetLangText(QStringLiteral("Rparam"), QString::fromLatin1(key));
}

// The number that remains of a title when "Case", "-" and "\" are removed; -1 when none does.
int numberOfTitle(const QString& title)
{
    // "Case-12" leaves "12" and gives 12, while "Case-3-1" gives 31. Other words spoil the number:
    // "Case-3 dry" gives -1.
    QString rest = title;
    rest.remove(QStringLiteral("Case")).remove('-').remove('\\').remove('/');
    bool ok = false;
    const int n = rest.trimmed().toInt(&ok);
    return ok ? std::abs(n) : -1;
}

int numberOfFolder(const QString& name)
{
    // The trailing separator is optional because names come from the directory listing ("Case7")
    // as well as from a case's Folder ("Case7/"). "Case7b" does not match, and digits too large
    // for an int make toInt fail; both give -1.
    static const QRegularExpression pattern(QStringLiteral("^Case(\\d+)[/\\\\]?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(name);
    if (!match.hasMatch())
        return -1;
    bool ok = false;
    const int n = match.captured(1).toInt(&ok);
    return ok ? n : -1;
}

// Reads Property.dat into the case; false with the failing line in *error.
bool readProperties(const QString& path, TRParamData& c, const QString& caseDir, QString* error)
{
    QStringList lines;
    if (!QFileInfo(path).isFile() || !readTextLines(path, lines)) {
        if (error)
            *error = path;
        return false;
    }
    // The label is ignored: only the text after the first '=' counts, so a value may itself
    // contain '='.
    auto valueOf = [&](int index) {
        const QString& line = lines[index];
        const qsizetype eq = line.indexOf('=');
        return eq < 0 ? QString() : line.mid(eq + 1);
    };
    auto fail = [&](int index) {
        if (error)
            *error = QStringLiteral("%1: line %2: \"%3\"")
                         .arg(path)
                         .arg(index + 1)
                         .arg(lines[index]);
        return false;
    };
    // A short file is accepted: fields beyond its end keep the values the case already had. A
    // numeric line that is there but empty fails, because toInt does not accept an empty text.
    const int n = static_cast<int>(lines.size());
    if (n > 0)
        c.Title = valueOf(0);
    if (n > 1)
        c.Author = valueOf(1);
    if (n > 2)
        c.MkDate = valueOf(2);
    if (n > 3)
        c.Comment = valueOf(3);
    if (n > 4)
        c.HQFile = valueOf(4);
    if (n > 5 && !ReadBoolText(valueOf(5), c.Calculated))
        return fail(5);
    bool ok = true;
    if (n > 6) {
        c.CalcMethod = valueOf(6).trimmed().toInt(&ok);
        if (!ok)
            return fail(6);
    }
    if (n > 7) {
        c.Property8 = valueOf(7).trimmed().toInt(&ok);
        if (!ok)
            return fail(7);
    }
    c.OtherFiles.clear();
    // The list of further files ends at the first empty line. The whole line is kept as Source,
    // but the copy is expected under its bare file name, so "/a/b/flow.txt" gives caseDir +
    // "flow.txt".
    for (int i = 8; i < n && !lines[i].isEmpty(); ++i) {
        TOtherFile entry;
        entry.Source = lines[i];
        entry.Copy.FileName = caseDir + FileNamePart(lines[i]);
        c.OtherFiles.push_back(std::move(entry));
    }
    return true;
}

}  // namespace

TRParamData* TRParamList::AddCase()
{
    m_cases.push_back(std::make_unique<TRParamData>());
    Renumber();
    ++CaseCounter;
    return m_cases.back().get();
}

std::unique_ptr<TRParamData> TRParamList::DeleteCase(int index)
{
    if (index < 0 || index >= Count())
        return nullptr;
    // The case is moved out before the erase, which would otherwise destroy it together with its
    // entry.
    std::unique_ptr<TRParamData> item = std::move(m_cases[static_cast<size_t>(index)]);
    m_cases.erase(m_cases.begin() + index);
    Renumber();
    return item;
}

void TRParamList::ExchangeCases(int index1, int index2)
{
    if (index1 < 0 || index2 < 0 || index1 >= Count() || index2 >= Count())
        return;
    // Only the owning pointers change places, so a pointer held elsewhere still leads to the same
    // case; Renumber then corrects the Index values.
    std::swap(m_cases[static_cast<size_t>(index1)], m_cases[static_cast<size_t>(index2)]);
    Renumber();
}

int TRParamList::RemoveCase(TRParamData* item, std::unique_ptr<TRParamData>& released)
{
    for (int i = 0; i < Count(); ++i) {
        if (m_cases[static_cast<size_t>(i)].get() == item) {
            // DeleteCase has just shortened the list, so the loop must not go on. When nothing
            // matches, released keeps what it held.
            released = DeleteCase(i);
            return i;
        }
    }
    return -1;
}

void TRParamList::Renumber()
{
    for (int i = 0; i < Count(); ++i)
        m_cases[static_cast<size_t>(i)]->Index = i;
}

QString TRParamList::CaseFolderName(int n)
{
    return QStringLiteral("Case%1/").arg(n);
}

int TRParamList::HighestCaseNumber(const QString& dataDir) const
{
    // Starting at 0 drops the -1 of names without a number and lets the first case become 1.
    // Folders Case1 and Case3 with a title "Case-5" give 5.
    int highest = 0;
    if (!dataDir.isEmpty()) {
        const QStringList folders = QDir(dataDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& name : folders)
            highest = std::max(highest, numberOfFolder(name));
    }
    for (const auto& c : m_cases) {
        highest = std::max(highest, numberOfFolder(c->Folder));
        highest = std::max(highest, numberOfTitle(c->Title));
    }
    return highest;
}

TRParamData* TRParamList::AddNewCase(const QString& dataDir)
{
    // AddCase raises the counter by one, so the highest number in use is set first: with 3 in use,
    // the new case becomes "Case-4" in "Case4/".
    CaseCounter = HighestCaseNumber(dataDir);
    TRParamData* c = AddCase();
    c->MkDate = TodayText();
    c->Title = QStringLiteral("Case-%1").arg(CaseCounter);
    c->Folder = CaseFolderName(CaseCounter);
    c->Modified = true;
    return c;
}

bool TRParamList::LoadCases(const QString& dataDir, QString* error)
{
    if (dataDir.isEmpty())
        return true;
    m_cases.clear();
    // The order is that of text, not of numbers: "Case10" comes before "Case2", and Index follows
    // it.
    const QStringList folders = QDir(dataDir).entryList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : folders) {
        const QString caseDir = JoinPath(dataDir, name) + "/";
        if (!QFileInfo(caseDir + "Case.dat").isFile())
            continue;
        // The case joins the list before its files are read, so one that fails to load is still
        // the last entry when false is returned.
        TRParamData* c = AddCase();
        c->Folder = name + "/";
        c->Modified = false;
        if (!c->LoadFromFile(caseDir + "Case.dat", 0, error))
            return false;
        if (!c->HQ.LoadFromFile(caseDir + "HQ.dat", error))
            return false;
        c->Results.LoadFromFile(caseDir + "Case.out");
        if (!readProperties(caseDir + "Property.dat", *c, caseDir, error))
            return false;
        // A result left by an engine that did not end with status 0 is no computed case.
        QByteArray status;
        // Without a readable Engine.status, the presence of Case.out alone marks the case as
        // calculated.
        if (QFileInfo::exists(caseDir + "Case.out")
            && (!readBytes(caseDir + "Engine.status", status) || status.trimmed() == "0"))
            c->Calculated = true;
    }
    return true;
}

bool TRParamList::SaveCases(const QString& dataDir, int mode, QStringList* failed)
{
    const QString labels[8] = {
        langText("str2") + " =", langText("str3") + "   =", langText("str4") + "   =",
        langText("str5") + " =", langText("str6") + " =",  langText("str7") + "   =",
        langText("str8") + "   =", langText("str8") + " =",
    };
    if (dataDir.isEmpty())
        return true;
    bool allWritten = true;
    for (int index = 0; index < Count(); ++index) {
        TRParamData& c = *m_cases[static_cast<size_t>(index)];
        if (!c.Modified)
            continue;
        QStringList lines;
        // These lines must stay in the order readProperties expects; the attached files follow
        // from index 8 on.
        lines << labels[0] + c.Title << labels[1] + c.Author << labels[2] + c.MkDate
              << labels[3] + c.Comment << labels[4] + c.HQFile
              << labels[5] + (c.Calculated ? "-1" : "0")
              << labels[6] + QString::number(c.CalcMethod)
              << labels[7] + QString::number(c.Property8);
        for (const TOtherFile& file : c.OtherFiles)
            lines << file.Source;

        // A new project numbers its cases in list order, so no two share a folder.
        if (mode == 1)
            c.Folder = CaseFolderName(index + 1);
        // A case without a folder would write into the data folder itself.
        if (c.Folder.isEmpty())
            c.Folder = CaseFolderName(HighestCaseNumber(dataDir) + 1);
        const QString caseDir = JoinPath(dataDir, c.Folder);
        QStringList caseFailed;
        // A folder marked read-only stays untouched, whoever runs the program.
        if (MarkedReadOnly(dataDir) || MarkedReadOnly(caseDir)) {
            c.Modified = true;
            allWritten = false;
            if (failed)
                *failed << caseDir;
            continue;
        }
        if (!QDir().mkpath(caseDir))
            caseFailed << caseDir;
        if (!writeTextLinesCrLf(caseDir + "Property.dat", lines))
            caseFailed << caseDir + "Property.dat";
        if (!c.SaveToFile(caseDir + "Case.dat"))
            caseFailed << caseDir + "Case.dat";
        if (mode == 0 && !c.HQ.SaveToFile(caseDir + "HQ.dat"))
            caseFailed << caseDir + "HQ.dat";
        for (TOtherFile& file : c.OtherFiles) {
            // When saving as a new project, Copy.FileName still names the file in the folder the
            // case came from, so it is copied from there. A source that does not exist is passed
            // over and does not count as a failure.
            const QString target = caseDir + FileNamePart(file.Source);
            // Sources of a loaded project are not trusted: carry over our own copy instead.
            const QString from =
                file.AttachedNow ? FromStoredPath(file.Source) : file.Copy.FileName;
            if (!from.isEmpty() && QFileInfo(from).isFile()) {
                if (!CopyFileOver(from, target))
                    caseFailed << target;
            }
            file.Copy.FileName = target;
        }
        if (caseFailed.isEmpty()) {
            c.Modified = false;
        } else {
            c.Modified = true;   // SaveToFile cleared it although the case is incomplete
            allWritten = false;
            if (failed)
                *failed << caseFailed;
        }
    }
    return allWritten;
}
