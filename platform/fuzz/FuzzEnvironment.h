#pragma once

#include "MessageService.h"

#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

class QApplication;

// What the fuzz targets of the Qt readers share: a headless application (with widgets, for
// the readers that live in windows), a message service that answers every question, a
// scratch program folder, and the input written to a file there for the readers that take a
// path. One per fuzz process.
class FuzzEnvironment {
public:
    static FuzzEnvironment& instance();

    // Writes the input to <scratch>/<name> and forgets the messages of the last input.
    QString write(const QString& name, const uint8_t* data, size_t size);
    QString folder() const { return m_dir.path(); }
    ScriptedMessageService& messages() { return *m_messages; }

private:
    FuzzEnvironment();

    QApplication* m_app = nullptr;   // kept to the end: Qt's globals go before statics
    QTemporaryDir m_dir;
    std::unique_ptr<ScriptedMessageService> m_messages;
};
