#include "LanguageChoice.h"

#include "LangText.h"
#include "ProgramDir.h"

#include <optional>

namespace {

struct Choice {
    QString keptSelect;
    bool selectKept = false;
    std::optional<QString> code;
};

Choice& choice()
{
    static Choice c;
    return c;
}

}  // namespace

QString KeptLanguageSelect()
{
    return choice().keptSelect;
}

void KeepLanguageSelect(const QString& select)
{
    choice().keptSelect = select;
    choice().selectKept = true;
}

void FixLanguageCode()
{
    Choice& c = choice();
    const QString select = c.selectKept ? c.keptSelect : ReadLanguageSelect();
    c.code = select.trimmed();
}

QString LanguageCode()
{
    if (!choice().code)
        FixLanguageCode();
    return *choice().code;
}

QString SystemSettingsPath()
{
    const bool english = LanguageCode() == QLatin1String("1");
    return JoinPath(ProgramDir(),
                    english ? QStringLiteral("VekS_en.ini") : QStringLiteral("VekS_jp.ini"));
}

void ResetLanguageChoice()
{
    choice() = Choice{};
}
