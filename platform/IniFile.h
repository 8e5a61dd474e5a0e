#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// A profile file of the system (EJSel.ini, VekS_jp.ini, language files, ...).
// Sections and keys match without regard to case, values are trimmed, the file's order is kept,
// and every write goes straight through to disk, keeping what the file held that we did not know.
class IniFile {
public:
    explicit IniFile(const QString& path);

    const QString& path() const { return m_path; }
    bool exists() const { return m_exists; }

    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = QString()) const;
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    double readFloat(const QString& section, const QString& key, double defaultValue) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;

    // Each write saves the whole file at once; false when it could not be written.
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);
    bool writeFloat(const QString& section, const QString& key, double value);
    bool writeBool(const QString& section, const QString& key, bool value);
    bool eraseSection(const QString& section);
    bool deleteKey(const QString& section, const QString& key);

    QStringList sections() const;
    QStringList keys(const QString& section) const;
    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;

    // Reads the file again from disk.
    void reload();

private:
    struct Line {
        QString text;   // the line as read or written
        QString key;    // empty for comments and blank lines
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Line> lines;
    };

    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);
    static const Line* findKey(const Section& section, const QString& key);
    static Line* findKey(Section& section, const QString& key);
    bool save() const;

    QString m_path;
    bool m_exists = false;
    std::vector<Line> m_preamble;   // lines before the first section
    std::vector<Section> m_sections;
};
