#pragma once

#include <QHash>
#include <QString>

// The viewer's caption file "Language.ini" of the program folder (section "String"): menu and
// options-dialog captions by key. Without the file the designed captions stay.
class TVanteoCaptions {
public:
    // Reads the file of the program folder; absent keys read as empty texts.
    void Load();

    bool Exists() const { return m_exists; }
    // Keys match without regard to case, as in every ini file of the system.
    QString Text(const QString& key) const { return m_texts.value(key.toLower()); }
    // The dialog captions apply only when the dialog's own caption is given.
    bool HasOptionTexts() const { return !Text(QStringLiteral("optWindow")).isEmpty(); }

private:
    bool m_exists = false;
    QHash<QString, QString> m_texts;
};
