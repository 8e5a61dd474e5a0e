#pragma once

#include <QString>
#include <QTemporaryDir>
#include <ostream>

// Points the language lookup at a temporary folder holding the installation's language files
// and a language choice, for the lifetime of the object.
class TestLanguage {
public:
    explicit TestLanguage(const QString& select = QStringLiteral("1"));
    ~TestLanguage();

    // The text the lookup gives; tests build expected messages from it.
    static QString Text(const char* section, const char* key);

private:
    QTemporaryDir m_dir;
};

// Path of a fixture in tests/data.
QString FixturePath(const QString& name);
// Copies a fixture into dir and returns the copy's path.
QString CopyFixture(const QString& name, const QString& dir);
QByteArray ReadAll(const QString& path);

// Readable QString values in test failures.
void PrintTo(const QString& text, std::ostream* os);
