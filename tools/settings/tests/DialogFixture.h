#pragma once

#include "MessageService.h"
#include "ProgramDir.h"
#include "ResultFixture.h"

#include <QApplication>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A program folder for a settings dialog under test: POST.ini pointing at a case folder
// inside it, the message service answering every box, and the Qt application.

namespace veks::settings::testing {

inline void EnsureApp()
{
    if (!QApplication::instance()) {
        static int argc = 1;
        static char name[] = "tools_settings_tests";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);  // kept to the end of the process
    }
}

class DialogFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        ASSERT_TRUE(dir.isValid());
        SetProgramDir(dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("Case1"));
        writePost();
    }
    void TearDown() override { SetProgramDir(QString()); }

    std::string path(const std::string& name) const
    {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }
    std::string casePath(const std::string& name) const { return path("Case1/" + name); }
    void write(const std::string& name, const std::vector<std::string>& lines) const
    {
        veks::plot::testing::WriteFile(path(name), veks::plot::testing::Lines(lines));
    }
    std::string read(const std::string& name) const
    {
        return veks::plot::testing::ReadFile(path(name));
    }
    void writePost(const std::string& name = "POST.ini") const
    {
        write(name, {"Sample", "SampleFlood", veks::plot::testing::Quoted(casePath("Case.out")),
                     veks::plot::testing::Quoted(path("Distance.txt"))});
    }
    // Grabs the window for review into the build folder's screens/.
    static void Grab(QWidget& window, const QString& name)
    {
        QDir().mkpath(QStringLiteral(VEKS_SCREENS_DIR));
        window.grab().save(QStringLiteral(VEKS_SCREENS_DIR "/") + name + QStringLiteral(".png"));
    }

    QTemporaryDir dir;
    ScriptedMessageService messages;
};

}  // namespace veks::settings::testing
