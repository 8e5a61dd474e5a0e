/*
 * Tries the two words first, then a number, on trimmed text: "-0.5" gives true, "0.0" gives false,
 * and empty text fails the conversion.
 */
#include "BoolText.h"

bool ReadBoolText(const QString& text, bool& value)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        value = true;
        return true;
    }
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        value = false;
        return true;
    }
    bool ok = false;
    const double number = t.toDouble(&ok);
    if (ok)
        value = number != 0;
    return ok;
}
