#include "TVanteoCaptions.h"

#include "IniFile.h"
#include "LangText.h"
#include "ProgramDir.h"

void TVanteoCaptions::Load()
{
    m_texts.clear();
    // A caption file of the user's wins; without one, an English installation takes the
    // English captions the program brings.
    QString path = JoinPath(ProgramDir(), QStringLiteral("Language.ini"));
    if (!IniFile(path).exists() && !IsJapaneseSelect(ReadLanguageSelect()))
        path = JoinPath(ProgramDir(), QStringLiteral("VanteoEnglish.ini"));
    const IniFile file(path);
    m_exists = file.exists();
    if (!m_exists)
        return;
    const QString section = QStringLiteral("String");
    for (const QString& key : file.keys(section))
        m_texts.insert(key.toLower(), file.readString(section, key));
}
