#include "LangText.h"

#include "IniFile.h"
#include "ProgramDir.h"

namespace {

QString& languageFolderOverride()
{
    static QString folder;
    return folder;
}

}  // namespace

QString LanguageFolder()
{
    const QString& folder = languageFolderOverride();
    return folder.isEmpty() ? ProgramDir() : folder;
}

void SetLanguageFolder(const QString& folder)
{
    languageFolderOverride() = folder;
}

QString ReadLanguageSelect()
{
    // IniFile trims values already; the raw text is kept as the file gives it.
    const IniFile choice(JoinPath(LanguageFolder(), QStringLiteral("EJSel.ini")));
    return choice.readString(QStringLiteral("Language"), QStringLiteral("Select"));
}

bool IsJapaneseSelect(const QString& select)
{
    return select.trimmed() == QLatin1String("0");
}

QString LanguageFilePath(const QString& select)
{
    return JoinPath(LanguageFolder(), IsJapaneseSelect(select) ? QStringLiteral("Japanese.ini")
                                                               : QStringLiteral("EngLish.ini"));
}

QString GetLangText(const QString& section, const QString& key)
{
    const IniFile texts(LanguageFilePath(ReadLanguageSelect()));
    if (!texts.exists())
        return QString();
    return texts.readString(section, key);
}

int TextPos(const QString& sub, const QString& text)
{
    // An empty text to look for is not found, as the position routine it stands for does.
    if (sub.isEmpty())
        return 0;
    return text.indexOf(sub) + 1;
}
