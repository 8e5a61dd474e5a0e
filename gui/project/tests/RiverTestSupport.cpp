#include "RiverTestSupport.h"

#include "LangText.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>

TestLanguage::TestLanguage(const QString& select)
{
    const QString install = QStringLiteral(VEKS_TEST_DATA_DIR "/../../../../data/install");
    for (const char* name : {"Japanese.ini", "EngLish.ini"})
        QFile::copy(QDir(install).filePath(name), m_dir.filePath(name));
    writeTextLinesCrLf(m_dir.filePath("EJSel.ini"), {"[Language]", "Select=" + select});
    SetLanguageFolder(m_dir.path());
}

TestLanguage::~TestLanguage()
{
    SetLanguageFolder(QString());
}

QString TestLanguage::Text(const char* section, const char* key)
{
    return GetLangText(section, key);
}

QString FixturePath(const QString& name)
{
    return QStringLiteral(VEKS_TEST_DATA_DIR "/") + name;
}

QString CopyFixture(const QString& name, const QString& dir)
{
    const QString target = QDir(dir).filePath(QFileInfo(name).fileName());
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
