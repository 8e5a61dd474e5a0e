/*
 * Gives the river tests a private set of language files, copies of fixtures and short helpers for
 * reading files and printing strings. TestLanguage fills its temporary folder first and then
 * points the lookup at it, so tests can change texts without touching the installation.
 */
#include "RiverTestSupport.h"

#include "IniFile.h"
#include "LangText.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TestLanguage::TestLanguage(const QString& select)
{
    const QString install = QStringLiteral(RIVER_INSTALL_DATA_DIR);
    for (const char* name : {"Japanese.ini", "EngLish.ini"}) {
        const QString copy = m_dir.filePath(name);
        QFile::copy(QDir(install).filePath(name), copy);
        // QFile::copy carries over the permissions, so a read-only original would keep the missing
        // texts from being written.
        QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // The project's own texts used here, should the installation not carry them yet.
        IniFile texts(copy);
        const char* const fallback[][2] = {{"str23", "Roughness coefficient"},
                                           {"str24", "Erodible bed"},
                                           {"str31", "The attribute file could not be read."}};
        for (const auto& [key, text] : fallback)
            if (texts.readString("Rprj", key).isEmpty())
                texts.writeString("Rprj", key, text);
    }
    writeTextLinesCrLf(m_dir.filePath("EJSel.ini"), {"[Language]", "Select=" + select});
    SetLanguageFolder(m_dir.path());
}

TestLanguage::~TestLanguage()
{
    // This runs before m_dir is destroyed, so the lookup has left the folder when it is deleted.
    SetLanguageFolder(QString());
}

QString TestLanguage::Text(const char* section, const char* key)
{
    return GetLangText(section, key);
}

QString FixturePath(const QString& name)
{
    return QStringLiteral(RIVER_FIXTURE_DIR "/") + name;
}

QString CopyFixture(const QString& name, const QString& dir)
{
    const QString target = QDir(dir).filePath(QFileInfo(name).fileName());
    // QFile::copy does not overwrite, so an older copy has to go first.
    QFile::remove(target);
    QFile::copy(FixturePath(name), target);
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

QByteArray ReadAll(const QString& path)
{
    QByteArray bytes;
    readBytes(path, bytes);
    return bytes;
}

void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
