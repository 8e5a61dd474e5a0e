#pragma once

#include "MessageService.h"
#include "TMainParts.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <QWidget>
#include <memory>
#include <vector>

class QWidget;
class TCaseRun;
class TCaseRunPlaceholder;
class TFormSet;
class TfrmMain;
class TPlanViewPlaceholder;
class TSectionEditorPlaceholder;

// The windows of other folders as placeholders that the tests can look into.
class RecordingParts : public TMainParts {
public:
    void InstallPlotDocument() override {}
    QWidget* CreateForm(const QString& className) override;
    std::unique_ptr<TPlanViewSeam> CreatePlanView() override;
    std::unique_ptr<TSectionEditorSeam> CreateSectionEditor() override;
    std::unique_ptr<TCaseRunSeam> CreateCaseRun() override;

    TPlanViewPlaceholder* Plan = nullptr;
    TSectionEditorPlaceholder* SectionEditor = nullptr;
    TCaseRunPlaceholder* CaseRun = nullptr;
    // Set before the windows are made: the real case runner, whose viewers are recorded.
    bool RealCaseRun = false;
    TCaseRun* Runner = nullptr;
    QStringList OpenedViewers;   // "<plot file>|<caption>"
    std::vector<std::unique_ptr<QWidget>> Viewers;
};

// A program folder of its own in a temporary folder, with the installation data and the
// language choice, the scripted message service, and the windows once made.
class MainFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The installed settings files, or ones written by the test before this call.
    void MakeWindows();
    // Writes the settings file with one engine whose program file is named program.
    void WriteEngineSettings(const QString& program, const QString& caption = "VekSolver");
    // The windows made with the given parts and the main window shown, opening the project
    // the command line names.
    TfrmMain* ShowMainWindow(TMainParts& with, const QStringList& commandLine = {});
    // Copies the sample project into the work folder; returns the path of its .vek.
    QString CopySample(const QString& folder = "projects");
    // A new project saved as vek, made through the title screen's entry and the new-project
    // dialog from a copy of the sample's surveyed sections.
    void NewFromSampleSections(TfrmMain& main, const QString& vek);

    QTemporaryDir tmp;
    QString bin;    // the program folder, with a trailing "/"
    QString work;   // a folder for projects, with a trailing "/"
    QByteArray savedTmp;
    std::unique_ptr<ScriptedMessageService> messages;
    RecordingParts parts;
    std::unique_ptr<TFormSet> forms;
};

void EnsureApplication();
QByteArray ReadAll(const QString& path);
void CopyTree(const QString& from, const QString& to);
// Grabs a window to the build folder's screens/<name>.png.
void GrabScreen(QWidget& window, const QString& name);
