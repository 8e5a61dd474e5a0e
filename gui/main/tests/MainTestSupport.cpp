/*
 * Gives each window test its own program, project, process and temporary folders, then builds the
 * windows over a chosen set of parts. SetUp fills the folders and points process-wide settings at
 * them; a test then calls MakeWindows or ShowMainWindow, and TearDown destroys the windows before
 * it puts those settings back. RecordingParts passes ownership of what it makes to the caller but
 * keeps raw pointers, so a test can look inside.
 */
#include "MainTestSupport.h"

#include "LangText.h"
#include "LanguageChoice.h"
#include "ProcessLookup.h"
#include "ProgramDir.h"
#include "TCaseRun.h"
#include "TCaseRunPlaceholder.h"
#include "TFormSet.h"
#include "TPlaceholderForm.h"
#include "TPlanViewPlaceholder.h"
#include "TSectionEditorPlaceholder.h"
#include "TfrmMain.h"
#include "TfrmNewDlg.h"
#include "TextFile.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

void EnsureApplication()
{
    // QApplication keeps a reference to argc and uses argv as long as it lives, so both are static
    // and not locals of the first call.
    static int argc = 1;
    static char name[] = "gui_main_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void CopyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The path below from is kept: with from "/a", the file "/a/x/y.txt" goes to to +
        // "/x/y.txt".
        const QString target = to + "/" + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy refuses to overwrite, so an older target goes first. This lets a second tree
        // be laid over the first.
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(file, target)) << target.toStdString();
    }
}

void GrabScreen(QWidget& window, const QString& name)
{
    QDir().mkpath(QStringLiteral(VEKS_SCREENS_DIR));
    window.grab().save(QStringLiteral(VEKS_SCREENS_DIR) + "/" + name + ".png");
}

QWidget* RecordingParts::CreateForm(const QString& className)
{
    return new TPlaceholderForm(className);
}

std::unique_ptr<TPlanViewSeam> RecordingParts::CreatePlanView()
{
    auto plan = std::make_unique<TPlanViewPlaceholder>();
    // The pointer is taken before ownership moves to the caller, so it is good only while the new
    // owner keeps the plan.
    Plan = plan.get();
    return plan;
}

std::unique_ptr<TSectionEditorSeam> RecordingParts::CreateSectionEditor()
{
    auto editor = std::make_unique<TSectionEditorPlaceholder>();
    SectionEditor = editor.get();
    return editor;
}

std::unique_ptr<TCaseRunSeam> RecordingParts::CreateCaseRun()
{
    if (RealCaseRun) {
        auto runner = std::make_unique<TCaseRun>();
        // The real runner gets an empty widget as its viewer. Viewers owns it, and the returned
        // pointer stays valid when the vector grows, because only the unique_ptrs move. The lambda
        // holds this, so the parts must outlive the runner.
        runner->OpenViewer = [this](const QString& plot, const QString& caption, TfrmMain&) {
            OpenedViewers << plot + "|" + caption;
            Viewers.push_back(std::make_unique<QWidget>());
            return Viewers.back().get();
        };
        Runner = runner.get();
        return runner;
    }
    auto run = std::make_unique<TCaseRunPlaceholder>();
    CaseRun = run.get();
    return run;
}

void MainFixture::SetUp()
{
    EnsureApplication();
    ASSERT_TRUE(tmp.isValid());
    bin = tmp.path() + "/bin/";
    work = tmp.path() + "/work/";
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QDir().mkpath(work));
    CopyTree(QStringLiteral(VEKS_INSTALL_DATA_DIR), bin);
    // Copied second, so a settings file replaces an installed file of the same name.
    CopyTree(QStringLiteral(VEKS_SETTINGS_DIR), bin);
    // The windows' tests start from one registered engine and no tools; the shipped
    // registrations have a test of their own.
    for (const char* language : {"jp", "en"})
        ASSERT_TRUE(writeTextLinesCrLf(
            bin + "VekS_" + language + ".ini",
            {"[PlugIn1]", "PlugTyp=0", "Caption=VekSolver",
             QStringLiteral("ExePath=Solver/%1/VekSolver/VekSolver").arg(language),
             QStringLiteral("InitSet=Solver/%1/VekSolver/Case.dat").arg(language),
             QStringLiteral("AttrSet=Solver/%1/VekSolver/AttrSet.txt").arg(language),
             "Author=VekS", "[System]", "CalcCur=VekSolver", "OverViewRotation=45",
             "LiverMeshArea=10", "MeshGeneraterSelect=0", "AttrPointMax=9"}));
    // The bundled engine's program: a stand-in file under its name.
    for (const char* language : {"jp", "en"})
        ASSERT_TRUE(
            writeBytes(bin + "Solver/" + language + "/VekSolver/VekSolver", "#!/bin/sh\n"));
    SetProgramDir(bin);
    // No engine of another test of this machine counts as running here.
    ASSERT_TRUE(QDir().mkpath(tmp.path() + "/proc"));
    SetProcessTableFolder(tmp.path() + "/proc");
    SetLanguageFolder(QString());
    ResetLanguageChoice();
    // Snapshots go to a folder of this test alone: tests run side by side.
    savedTmp = qgetenv("TMPDIR");
    ASSERT_TRUE(QDir().mkpath(tmp.path() + "/tmp"));
    qputenv("TMPDIR", QFile::encodeName(tmp.path() + "/tmp"));
    messages = std::make_unique<ScriptedMessageService>();
}

void MainFixture::TearDown()
{
    // The windows go first, while the message service and the redirected folders are still in
    // place.
    forms.reset();
    messages.reset();
    ResetLanguageChoice();
    SetProcessTableFolder(QString());
    SetProgramDir(QString());
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing, so each case is restored as it was.
    if (savedTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTmp);
}

void MainFixture::MakeWindows()
{
    forms = std::make_unique<TFormSet>(parts);
}

TfrmMain* MainFixture::ShowMainWindow(TMainParts& with, const QStringList& commandLine)
{
    // The plot document is installed before the windows exist, and the command line is set before
    // show and FormShow run.
    with.InstallPlotDocument();
    forms = std::make_unique<TFormSet>(with);
    TfrmMain* main = forms->frmMain;
    main->CommandLine = commandLine;
    main->show();
    main->FormShow();
    return main;
}

void MainFixture::WriteEngineSettings(const QString& program, const QString& caption)
{
    // The caption also names the engine's folder: caption "VekSolver" and program "run" give bin +
    // "Solver/jp/VekSolver/run".
    const QString folder = bin + "Solver/jp/" + caption + "/";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(writeBytes(folder + program, "#!/bin/sh\n"));
    ASSERT_TRUE(writeTextLinesCrLf(
        bin + "VekS_jp.ini",
        {"[PlugIn1]", "PlugTyp=0", "Caption=" + caption, "ExePath=" + folder + program,
         "InitSet=" + bin + "Solver/jp/VekSolver/Case.dat",
         "AttrSet=" + bin + "Solver/jp/VekSolver/AttrSet.txt", "Author=test", "[System]",
         "CalcCur=" + caption}));
}

QString MainFixture::CopySample(const QString& folder)
{
    const QString target = work + folder;
    // The tree goes first because CopyTree makes the target folder, which QFile::copy would not do
    // for the .vek.
    CopyTree(QStringLiteral(VEKS_SAMPLE_DIR) + "/Sample.file", target + "/Sample.file");
    QFile::copy(QStringLiteral(VEKS_SAMPLE_DIR) + "/Sample.vek", target + "/Sample.vek");
    return target + "/Sample.vek";
}

void MainFixture::NewFromSampleSections(TfrmMain& main, const QString& vek)
{
    const QString source = work + "survey/Surface.csv";
    QDir().mkpath(work + "survey");
    QFile::remove(source);
    ASSERT_TRUE(QFile::copy(QStringLiteral(VEKS_SAMPLE_DIR) + "/Sample.file/Surface.csv", source));
    QDir().mkpath(QFileInfo(vek).path());
    // Both answers are queued before Label1Click, which runs the dialogs. The lambda copies
    // source, so it does not depend on this function's locals.
    messages->answerFile(vek);
    messages->answerDialog([=](QDialog& d) {
        auto& dialog = static_cast<TfrmNewDlg&>(d);
        dialog.Edit1->setText(source);
        dialog.Button2->click();
        return dialog.result();
    });
    main.Label1Click();
}
