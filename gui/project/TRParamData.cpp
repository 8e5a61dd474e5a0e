/*
 * Holds the parameter sections of a case and moves them between memory and a line-based text
 * format. LoadFromFile splits the text with ForEachLine, opens a section at each bracketed header
 * and adds the following lines to it as value, description and check. SaveToFile writes the same
 * layout back, closed by the [end] line at which reading stops. Both record the path in ParamPath
 * before touching the file, so it changes even when they fail.
 */
#include "TRParamData.h"

#include "LangText.h"
#include "PackFile.h"
#include "Rprj.h"
#include "TextFile.h"

#include <QFileInfo>

TRParamData::TRParamData()
    : MkDate(NowDateTimeText())
    , Comment("(" + GetLangText(QStringLiteral("Rparam"), QStringLiteral("str1")) + ")")
{
}

TRParamItem* TRParamData::FindSection(const QString& name) const
{
    // The search is linear and exact; among sections of equal name the first one wins.
    for (const auto& section : m_sections) {
        if (section->Name == name)
            return section.get();
    }
    return nullptr;
}

TRParamItem* TRParamData::AddSection(const QString& name)
{
    // Duplicate names are accepted. The section lives on the heap, so the returned pointer stays
    // valid while more sections are added, until the sections are cleared.
    m_sections.push_back(std::make_unique<TRParamItem>());
    m_sections.back()->Name = name;
    return m_sections.back().get();
}

void TRParamData::AttachFile(const QString& source)
{
    TOtherFile entry;
    entry.Source = source;
    entry.AttachedNow = true;
    OtherFiles.push_back(std::move(entry));
}

namespace {

// What a parameter file may hold: engine templates have a few sections of some hundred entries.
constexpr int kMaxSections = 1000;
// Counted over the whole file, not per section.
constexpr int kMaxEntries = 100000;

// Calls take(line) for each line of text (LF, CR LF or CR ends) until it returns false.
template <typename Take>
void ForEachLine(const QString& text, Take take)
{
    const QStringView all(text);
    qsizetype start = 0;
    const qsizetype n = all.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && all[end] != u'\n' && all[end] != u'\r')
            ++end;
        if (!take(all.mid(start, end - start)))
            return;
        // CR LF counts as one line end, otherwise each pair would yield an extra empty line and
        // shift the line numbers in error texts.
        if (end < n && all[end] == u'\r' && end + 1 < n && all[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
}

}  // namespace

bool TRParamData::LoadFromFile(const QString& path, int mode, QString* error)
{
    ParamPath = path;
    // A missing file counts as success and leaves the present sections untouched.
    if (!QFileInfo(path).isFile())
        return true;
    if (mode == 1 && !UnpackFile(path)) {
        if (error)
            *error = path;
        return false;
    }
    QString text;
    if (!readTextFile(path, text)) {
        if (error)
            *error = path;
        return false;
    }
    // Cleared only once the text is in memory, so a failed unpack or read keeps the old sections.
    m_sections.clear();
    TRParamItem* current = nullptr;
    int lineNumber = 0;
    int entries = 0;
    QString refused;
    ForEachLine(text, [&](QStringView raw) {
        ++lineNumber;
        const QString line = TrimText(raw.toString());
        if (line.isEmpty() || line.startsWith('!'))
            return true;
        if (line == QLatin1String("[end]"))
            return false;
        if (line.startsWith('[')) {
            if (int(m_sections.size()) == kMaxSections) {
                refused = QStringLiteral("more than %1 sections").arg(kMaxSections);
                return false;
            }
            // The name runs to the last bracket, so "[a[1]]" gives "a[1]"; without a closing
            // bracket the name is empty.
            const qsizetype close = line.lastIndexOf(']');
            current = AddSection(close < 0 ? QString() : line.mid(1, close - 1));
            return true;
        }
        // Lines ahead of the first header belong to no section and are dropped without counting as
        // entries.
        if (!current)
            return true;
        if (++entries > kMaxEntries) {
            refused = QStringLiteral("more than %1 entries").arg(kMaxEntries);
            return false;
        }
        // "0.5   !Width   !x" gives value "0.5", description "Width" and check "x". A line without
        // any "!" becomes a description with an empty value.
        const qsizetype bang = line.indexOf('!');
        const QString value = bang < 0 ? QString() : line.left(bang).trimmed();
        const QString rest = bang < 0 ? line : line.mid(bang + 1);
        const qsizetype second = rest.indexOf('!');
        if (second < 0)
            current->AddEntry(value, rest, QStringLiteral("None"));
        else
            current->AddEntry(value, rest.left(second).trimmed(), rest.mid(second + 1));
        return true;
    });
    // Packing comes before the check for a refusal, so a file over the limits is still packed
    // again.
    if (mode == 1 && !PackFile(path)) {
        if (error)
            *error = path;
        return false;
    }
    if (!refused.isEmpty()) {
        // A refused file leaves no sections at all rather than the part read so far.
        m_sections.clear();
        if (error)
            *error = QStringLiteral("%1: line %2: %3").arg(path).arg(lineNumber).arg(refused);
        return false;
    }
    return true;
}

bool TRParamData::SaveToFile(const QString& path)
{
    ParamPath = path;
    CrLfWriter out;
    for (const auto& section : m_sections) {
        out.line("[" + section->Name + "]");
        for (int j = 0; j < section->Count(); ++j) {
            // Padding aligns short values to nine characters; longer ones are written in full.
            QString text = "    " + section->Values[j].rightJustified(9, ' ') + "   !"
                           + section->Descriptions.value(j);
            // "None" stands for no check: it is left out here and put back by LoadFromFile when
            // the second "!" is absent.
            const QString check = section->Checks.value(j, QStringLiteral("None"));
            if (check != QLatin1String("None"))
                text += "   !" + check;
            out.line(text);
        }
    }
    out.line(QStringLiteral("[end]"));
    if (!out.save(path))
        return false;
    Modified = false;
    return true;
}

void TRParamData::Assign(const TRParamData& source)
{
    // The source must be another object, because the own sections are gone before the source's are
    // copied.
    m_sections.clear();
    for (const auto& section : source.m_sections)
        AddSection(QString())->Assign(*section);
    CalcMethod = source.CalcMethod;
    Author = source.Author;
    MkDate = source.MkDate;
    Comment = source.Comment;
    HQFile = source.HQFile;
    HQ.Assign(source.HQ);
}
