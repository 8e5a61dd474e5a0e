/*
 * Holds one process-wide choice in a function-local static: the Select text kept last and the code
 * fixed from it, both optional so that unset differs from empty. Keeping a new text later leaves
 * an already fixed code alone.
 */
#include "LanguageChoice.h"

#include "LangText.h"
#include "ProgramDir.h"

#include <optional>

namespace {

struct Choice {
    std::optional<QString> keptSelect;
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
    return choice().keptSelect.value_or(QString());
}

void KeepLanguageSelect(const QString& select)
{
    choice().keptSelect = select;
}

void FixLanguageCode()
{
    Choice& c = choice();
    // An empty kept text still counts as kept, so the choice file is not read then.
    c.code = (c.keptSelect ? *c.keptSelect : ReadLanguageSelect()).trimmed();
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
