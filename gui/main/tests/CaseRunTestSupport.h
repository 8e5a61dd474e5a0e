#pragma once

#include "MainTestSupport.h"

#include <QByteArray>
#include <QString>

class TRProject;
class TfrmMain;

// The main window with the real case runner on a copy of the sample project, headless unless
// a test gives it a display and a terminal; engines and tools are shell scripts of the test.
class CaseRunFixture : public MainFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Registers an engine whose program runs body, in a folder whose name holds a blank and a
    // "$"; its template is the bundled engine's. Returns the program's path. Call before
    // OpenSample.
    QString FakeEngine(const QString& body);
    // Registers a result display tool whose program runs body; returns its path.
    QString FakeTool(const QString& body, const QString& name = "lonplot");
    // A program file with body; made executable.
    static QString Script(const QString& path, const QString& body);

    // Makes the windows, shows the main window and opens a copy of the sample in folder, with
    // division settings for its three blocks (split rows between sections).
    void OpenSample(const QString& folder = "projects", int split = 5);

    // A 3 x 2 result file ending at last seconds of 120.
    static QByteArray CaseOut(double last);

    // Gives the main window a display and puts a terminal program on PATH.
    void FakeTerminal(const QString& body);

    TRProject& P();
    TfrmMain* main = nullptr;
    QString data;   // the data folder, with a trailing "/"
    QString engineDir;

private:
    QByteArray m_display, m_wayland, m_path;
};
