#include "TVanteoCaptions.h"

#include "IniFile.h"
#include "ProgramDir.h"

void TVanteoCaptions::Load()
{
    m_texts.clear();
    const IniFile file(JoinPath(ProgramDir(), QStringLiteral("Language.ini")));
    m_exists = file.exists();
    if (!m_exists)
        return;
    const QString section = QStringLiteral("String");
    for (const QString& key : file.keys(section))
        m_texts.insert(key.toLower(), file.readString(section, key));
}
