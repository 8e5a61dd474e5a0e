#pragma once

#include <QHash>
#include <QString>

// The viewer's caption file "Language.ini" of the program folder (section "String"): menu and
// options-dialog captions by key, and the save dialog's and two messages' (keys of our own).
// Without the file an English installation reads "VanteoEnglish.ini" of the program folder;
// a Japanese one keeps the designed captions.
class TVanteoCaptions {
public:
    // Reads the file of the program folder; absent keys read as empty texts.
    void Load();

    bool Exists() const { return m_exists; }
    // Keys match without regard to case, as in every ini file of the system.
    QString Text(const QString& key) const { return m_texts.value(key.toLower()); }
    // The text of the key, or the designed text when the file has none.
    QString Text(const QString& key, const QString& designed) const
    {
        const QString text = Text(key);
        return text.isEmpty() ? designed : text;
    }
    // The dialog captions apply only when the dialog's own caption is given.
    bool HasOptionTexts() const { return !Text(QStringLiteral("optWindow")).isEmpty(); }

private:
    bool m_exists = false;
    QHash<QString, QString> m_texts;
};
