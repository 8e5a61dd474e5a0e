#pragma once

#include <QString>

// Message lookup in the language files of the program folder. The choice file EJSel.ini
// ([Language] Select) picks Japanese.ini for "0" and EngLish.ini for anything else; both files
// are read anew on every call, so nothing here is cached.

// The message of key in section of the chosen language file; empty when the file, the section
// or the key is missing.
QString GetLangText(const QString& section, const QString& key);

// 1-based position of the first occurrence of sub in text; 0 when it does not occur.
int TextPos(const QString& sub, const QString& text);

// The raw Select value of EJSel.ini (untrimmed; empty when the file or key is missing).
QString ReadLanguageSelect();

// True when a Select value chooses Japanese: "0", blanks aside.
bool IsJapaneseSelect(const QString& select);

// Full path of the language file that a Select value chooses.
QString LanguageFilePath(const QString& select);

// The folder holding EJSel.ini and the language files: the program folder unless a test points
// it elsewhere (an empty folder restores the program folder).
QString LanguageFolder();
void SetLanguageFolder(const QString& folder);
