/*
 * Keeps an INI file in memory as its original lines, grouped by section, so that a save can write
 * back comments, blank lines and unknown keys in their places. reload parses the lines and builds
 * hash indexes from names to positions; look-ups go through these and see the first of repeated
 * names. Each change edits the lines, keeps the indexes in step and ends in save, which writes at
 * once or, while a WriteScope is open, only marks the file for the outermost scope to write.
 */
#include "IniFile.h"

#include "TextFile.h"

namespace {

// Must agree with the equality of Name, so that erasing matches the same names as a look-up.
bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Code points folded one by one, as the case-insensitive comparison folds them.
size_t foldedHash(const QString& text, size_t seed)
{
    size_t h = seed;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text[i].unicode();
        if (c < 0x80) {
            // Plain ASCII is folded without the Unicode tables. With seed 0, "Ab" and "aB" both
            // reach 97 * 31 + 98 = 3105 here.
            h = h * 31 + (c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
            continue;
        }
        // Folding works on whole code points, so a surrogate pair is joined first; a lone
        // surrogate is hashed as it stands.
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        h = h * 31 + QChar::toCaseFolded(c);
    }
    return qHash(h, seed);
}

QString formatFloat(double value)
{
    return QString::number(value, 'g', 15);
}

}  // namespace

size_t qHash(const IniFile::Name& name, size_t seed)
{
    return foldedHash(name.text, seed);
}

void IniFile::indexFirst(NameIndex& index, const QString& name, std::size_t position)
{
    // QHash::insert would overwrite the position of an earlier occurrence.
    if (!index.contains(Name{name}))
        index.insert(Name{name}, position);
}

IniFile::IniFile(const QString& path) : m_path(path)
{
    reload();
}

void IniFile::reload()
{
    m_preamble.clear();
    m_sections.clear();
    QStringList lines;
    m_exists = readTextLines(m_path, lines);
    for (const QString& raw : lines) {
        const QString trimmed = raw.trimmed();
        if (trimmed.startsWith('[') && trimmed.contains(']')) {
            // Takes what stands between the brackets: "[ Main ]" gives "Main".
            const QString name = trimmed.mid(1, trimmed.indexOf(']') - 1).trimmed();
            m_sections.push_back(Section{name, {}, {}});
            continue;
        }
        Line line{raw, QString(), QString()};
        const int eq = raw.indexOf('=');
        // The first equals sign splits the line, so "a = b=c" has key "a" and value "b=c". Lines
        // without a key keep only their text.
        if (eq > 0 && !trimmed.startsWith(';')) {
            line.key = raw.left(eq).trimmed();
            line.value = raw.mid(eq + 1).trimmed();
        }
        if (m_sections.empty())
            m_preamble.push_back(line);
        else
            m_sections.back().lines.push_back(line);
    }
    for (Section& s : m_sections)
        indexKeys(s);
    indexSections();
}

void IniFile::indexKeys(Section& section)
{
    // Built anew, because removing lines shifts the positions of those behind them.
    section.keyIndex.clear();
    for (std::size_t k = 0; k < section.lines.size(); ++k)
        if (!section.lines[k].key.isEmpty())
            indexFirst(section.keyIndex, section.lines[k].key, k);
}

void IniFile::indexSections()
{
    m_sectionIndex.clear();
    for (std::size_t k = 0; k < m_sections.size(); ++k)
        indexFirst(m_sectionIndex, m_sections[k].name, k);
}

IniFile::Section& IniFile::addSection(const QString& name)
{
    // The index holds positions, not pointers, so it survives the vector's growth. The returned
    // reference does not: it holds only until another section is added.
    m_sections.push_back(Section{name, {}, {}});
    indexFirst(m_sectionIndex, name, m_sections.size() - 1);
    return m_sections.back();
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    const auto it = m_sectionIndex.constFind(Name{name});
    return it == m_sectionIndex.constEnd() ? nullptr : &m_sections[it.value()];
}

IniFile::Section* IniFile::findSection(const QString& name)
{
    // The cast is sound because this object is not const; the const overload does the look-up for
    // both.
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

const IniFile::Line* IniFile::findKey(const Section& section, const QString& key)
{
    const auto it = section.keyIndex.constFind(Name{key});
    return it == section.keyIndex.constEnd() ? nullptr : &section.lines[it.value()];
}

IniFile::Line* IniFile::findKey(Section& section, const QString& key)
{
    return const_cast<Line*>(findKey(std::as_const(section), key));
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const
{
    const Section* s = findSection(section);
    const Line* l = s ? findKey(*s, key) : nullptr;
    // A key that is present but empty returns the empty value, not the default.
    return l ? l->value : defaultValue;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    const QString text = readString(section, key);
    bool ok = false;
    int value = 0;
    // "0x1F" reads as 31. A missing key, other text or a number beyond the range of int fails the
    // conversion and gives the default.
    if (text.startsWith("0x", Qt::CaseInsensitive))
        value = text.mid(2).toInt(&ok, 16);
    else
        value = text.toInt(&ok, 10);
    return ok ? value : defaultValue;
}

double IniFile::readFloat(const QString& section, const QString& key, double defaultValue) const
{
    bool ok = false;
    const double value = readString(section, key).toDouble(&ok);
    return ok ? value : defaultValue;
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    // Any integer but 0 is true; words such as "true" are no integers and give the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    Section* s = findSection(section);
    if (!s)
        s = &addSection(section);
    if (Line* l = findKey(*s, key)) {
        // Keeps the key's spelling from the file but not the spaces around the equals sign:
        // writing y to "Name = x" gives "Name=y".
        l->text = l->key + "=" + value;
        l->value = value.trimmed();
        return save();
    }
    // New keys go after the section's last key, before any trailing blank lines; only those
    // unkeyed lines move, so the index of every key stays.
    auto pos = s->lines.end();
    while (pos != s->lines.begin() && (pos - 1)->text.trimmed().isEmpty())
        --pos;
    // insert may move the whole vector, so its returned iterator replaces the old one before the
    // position is taken from it.
    pos = s->lines.insert(pos, Line{key + "=" + value, key, value.trimmed()});
    // An empty key stays out of the index, as in indexKeys. No check for an earlier entry is
    // needed, since findKey has just found none.
    if (!key.isEmpty())
        s->keyIndex.insert(Name{key}, static_cast<std::size_t>(pos - s->lines.begin()));
    return save();
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeFloat(const QString& section, const QString& key, double value)
{
    return writeString(section, key, formatFloat(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    return writeString(section, key, value ? "1" : "0");
}

bool IniFile::eraseSection(const QString& section)
{
    // Removes every section of that name, repeated ones too; the sections behind them move up, so
    // the index is rebuilt.
    std::erase_if(m_sections, [&](const Section& s) { return sameName(s.name, section); });
    indexSections();
    return save();
}

bool IniFile::deleteKey(const QString& section, const QString& key)
{
    if (Section* s = findSection(section)) {
        // All repetitions go, or the next one would surface as the key's value. The test for an
        // empty key protects comments and blank lines when the name passed is empty.
        std::erase_if(s->lines,
                      [&](const Line& l) { return !l.key.isEmpty() && sameName(l.key, key); });
        indexKeys(*s);
    }
    return save();
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section& s : m_sections)
        names << s.name;
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    // Lists only the first section of that name, the one the reads use, with repeated keys as
    // often as they occur.
    if (const Section* s = findSection(section))
        for (const Line& l : s->lines)
            if (!l.key.isEmpty())
                names << l.key;
    return names;
}

bool IniFile::sectionExists(const QString& section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    return s && findKey(*s, key);
}

bool IniFile::save()
{
    if (m_scopeDepth > 0) {
        // True here means only that the change is held; whether it reached the disk is known from
        // the outermost scope's commit().
        m_pendingWrite = true;
        return true;
    }
    return writeFile();
}

bool IniFile::writeFile() const
{
    QStringList lines;
    for (const Line& l : m_preamble)
        lines << l.text;
    for (const Section& s : m_sections) {
        lines << "[" + s.name + "]";
        for (const Line& l : s.lines)
            lines << l.text;
    }
    return writeTextLinesCrLf(m_path, lines);
}

IniFile::WriteScope::WriteScope(IniFile& ini) : m_ini(ini)
{
    // The scope keeps a reference, so the IniFile must outlive it.
    ++m_ini.m_scopeDepth;
}

IniFile::WriteScope::~WriteScope()
{
    // A destructor cannot report failure; call commit() first where the result matters.
    commit();
}

bool IniFile::WriteScope::commit()
{
    if (m_done)
        return true;
    // Set before the count goes down, so that a commit() followed by the destructor lowers the
    // depth just once.
    m_done = true;
    // With two nested scopes the inner one takes the depth from 2 to 1 and writes nothing; the
    // outer one reaches 0 and writes if a change is pending.
    if (--m_ini.m_scopeDepth > 0 || !m_ini.m_pendingWrite)
        return true;
    m_ini.m_pendingWrite = false;
    return m_ini.writeFile();
}
