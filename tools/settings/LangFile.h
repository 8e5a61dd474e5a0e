#pragma once

#include "IniFile.h"

#include <QString>

class QWidget;

// The language file of a settings dialog (langjyuudan.ini, langOudan.ini, langheimen.ini):
// section LANG, key lang names the section of the texts (default "EN"); a missing file or
// key gives the built-in text. In an installation the language choice EJSel.ini of the program
// folder above the dialogs' folder decides instead: "0" JP, anything else EN.

namespace veks::settings {

class LangFile {
public:
    explicit LangFile(const QString& path);

    const QString& lang() const { return m_lang; }
    QString text(const QString& key, const QString& builtIn) const;

private:
    IniFile m_ini;
    QString m_lang;
};

// The font step: "EN" sets the face "tahoma", "JP" "ＭＳ Ｐゴシック" on the window and its
// controls; any other language keeps the design fonts. Only the face changes.
void ApplyLanguageFont(QWidget* window, const QString& lang);

// The dialogs' design font: ＭＳ Ｐゴシック, 12 pixels.
void SetDesignFont(QWidget* window);

}  // namespace veks::settings
