/*
 * Builds one headless application, message service and scratch program folder at the first call of
 * instance(), and puts each input into that folder.
 */
#include "FuzzEnvironment.h"

#include "ProgramDir.h"
#include <QFile>
#include <QApplication>

FuzzEnvironment& FuzzEnvironment::instance()
{
    static FuzzEnvironment environment;
    return environment;
}

FuzzEnvironment::FuzzEnvironment()
{
    // The platform is chosen while QApplication is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication refers to argc and argv for as long as it lives, hence the statics.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    m_app = new QApplication(argc, argv);
    m_messages = std::make_unique<ScriptedMessageService>();
    SetProgramDir(m_dir.path());
}

QString FuzzEnvironment::write(const QString& name, const uint8_t* data, size_t size)
{
    m_messages->asked.clear();
    m_messages->openedDocuments.clear();
    // A plain write: the input needs no atomic replacement, and no sync to disk.
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}
