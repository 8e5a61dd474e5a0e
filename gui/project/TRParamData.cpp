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
    for (const auto& section : m_sections) {
        if (section->Name == name)
            return section.get();
    }
    return nullptr;
}

TRParamItem* TRParamData::AddSection(const QString& name)
{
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

bool TRParamData::LoadFromFile(const QString& path, int mode, QString* error)
{
    ParamPath = path;
    if (!QFileInfo(path).isFile())
        return true;
    if (mode == 1 && !UnpackFile(path)) {
        if (error)
            *error = path;
        return false;
    }
    QStringList lines;
    if (!readTextLines(path, lines)) {
        if (error)
            *error = path;
        return false;
    }
    m_sections.clear();
    TRParamItem* current = nullptr;
    for (const QString& raw : lines) {
        const QString line = TrimText(raw);
        if (line.isEmpty() || line.startsWith('!'))
            continue;
        if (line == QLatin1String("[end]"))
            break;
        if (line.startsWith('[')) {
            const qsizetype close = line.lastIndexOf(']');
            current = AddSection(close < 0 ? QString() : line.mid(1, close - 1));
            continue;
        }
        if (!current)
            continue;
        const qsizetype bang = line.indexOf('!');
        const QString value = bang < 0 ? QString() : line.left(bang).trimmed();
        const QString rest = bang < 0 ? line : line.mid(bang + 1);
        const qsizetype second = rest.indexOf('!');
        if (second < 0)
            current->AddEntry(value, rest, QStringLiteral("None"));
        else
            current->AddEntry(value, rest.left(second).trimmed(), rest.mid(second + 1));
    }
    if (mode == 1 && !PackFile(path)) {
        if (error)
            *error = path;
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
            QString text = "    " + section->Values[j].rightJustified(9, ' ') + "   !"
                           + section->Descriptions.value(j);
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
