#pragma once

#include <QString>

// The program-wide language choice. TranslateForm keeps the raw Select text it read; the main
// window fixes LanguageCode from it once at start, and the settings file, engine folders,
// help file and hand-over files follow that code for the whole run.

// The raw Select text kept by the last TranslateForm (empty before the first one).
QString KeptLanguageSelect();
void KeepLanguageSelect(const QString& select);

// Fixes LanguageCode as the trimmed kept Select text (the main window calls this once, right
// after translating itself). Before any TranslateForm the choice file is read instead.
void FixLanguageCode();

// "0" Japanese, "1" English; any other value means English texts and fonts with the Japanese
// system settings file. When nothing fixed it yet, the first call fixes it.
QString LanguageCode();

// The system settings file of the fixed choice: "VekS_en.ini" in the program folder when
// LanguageCode is exactly "1", else "VekS_jp.ini".
QString SystemSettingsPath();

// Forgets the kept Select text and the fixed code, so that a test can choose again.
void ResetLanguageChoice();
