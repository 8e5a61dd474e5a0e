/*
 * Sets the C library's numeric category and Qt's default locale, since each formats numbers by its
 * own setting.
 */
#include "NumericLocale.h"

#include <QLocale>
#include <clocale>

void UseDotDecimalPoint()
{
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
}
