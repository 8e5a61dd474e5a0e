#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// A profile file of the system (EJSel.ini, VekS_jp.ini, language files, ...).
// Sections and keys match without regard to case, values are trimmed, the file's order is kept,
// and every write goes straight through to disk, keeping what the file held that we did not know.
// Look-ups go through an index, so a file of many keys reads in time proportional to its size.
class IniFile {
public:
    // Holds the writes made while it lives and saves the file once, atomically, at its end
    // (or at commit()). Scopes nest; the outermost one writes.
    class WriteScope {
    public:
        explicit WriteScope(IniFile& ini);
        ~WriteScope();
        WriteScope(const WriteScope&) = delete;
        WriteScope& operator=(const WriteScope&) = delete;
        // Saves now; false when the file could not be written. The scope then writes no more.
        bool commit();

    private:
        IniFile& m_ini;
        bool m_done = false;
    };

    explicit IniFile(const QString& path);

    const QString& path() const { return m_path; }
    bool exists() const { return m_exists; }

    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = QString()) const;
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    double readFloat(const QString& section, const QString& key, double defaultValue) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;

    // Each write saves the whole file at once (or marks it for its write scope); false when it
    // could not be written.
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
    // A section or key name in the indexes: equal and hashed without regard to case, with
    // no folded copy made for a look-up.
    struct Name {
        QString text;
        bool operator==(const Name& other) const
        {
            return text.compare(other.text, Qt::CaseInsensitive) == 0;
        }
    };
    friend size_t qHash(const Name& name, size_t seed);
    using NameIndex = QHash<Name, std::size_t>;   // name -> first place holding it
    // A repeated name keeps pointing at its first occurrence.
    static void indexFirst(NameIndex& index, const QString& name, std::size_t position);

    struct Section {
        QString name;
        std::vector<Line> lines;
        NameIndex keyIndex;
    };

    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);
    static const Line* findKey(const Section& section, const QString& key);
    static Line* findKey(Section& section, const QString& key);
    static void indexKeys(Section& section);
    void indexSections();
    Section& addSection(const QString& name);
    bool save();
    bool writeFile() const;

    QString m_path;
    bool m_exists = false;
    std::vector<Line> m_preamble;   // lines before the first section
    std::vector<Section> m_sections;
    NameIndex m_sectionIndex;
    int m_scopeDepth = 0;
    bool m_pendingWrite = false;
};
