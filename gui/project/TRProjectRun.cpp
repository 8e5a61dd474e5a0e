/*
 * Turns a queue of cases into one shell script that runs the current engine on each case in turn,
 * then follows that script until it ends. RunCases writes the grid, the numbered settings files
 * and the script, and starts it if asked. BatchProcess carries the run from there: BatchActive
 * tells whether the script still lives, and FinishRun, meant for after that, reads the status file
 * each case left. Paths are made by plain joining, so DataDir and the case folders must end in a
 * separator.
 */
#include "TRProject.h"

#include "MessageService.h"
#include "Rprj.h"
#include "TRCalcData.h"
#include "TRParamList.h"
#include "TVeksPlugin.h"
#include "TextFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

// Milliseconds BatchActive still reports a run after its launcher has ended without the script's
// process number turning up.
int TRProject::RunGraceMs = 3000;

namespace {

// A text the shell takes literally, whatever it holds.
QString shellQuoted(const QString& text)
{
    QString inner = text;
    // A single quote cannot stand inside single quotes, so the text is closed, an escaped quote
    // added and the text reopened: it's becomes 'it'\''s'.
    inner.replace('\'', QStringLiteral("'\\''"));
    return '\'' + inner + '\'';
}

QString echoLine(const QString& text)
{
    // The text is an argument of printf, not its format, so percent signs and backslashes in a
    // title print as they are.
    return QStringLiteral("printf '%s\\n' ") + shellQuoted(text);
}

// A name in double quotes as the engines read it: an inner quote is doubled.
QString dqQuoted(const QString& path)
{
    QString inner = path;
    inner.replace('"', QStringLiteral("\"\""));
    return '"' + inner + '"';
}

// The engine's exit status and standard error, kept beside the case.
const QString kStatusFile = QStringLiteral("Engine.status");
const QString kErrorFile = QStringLiteral("Engine.err");

// Runs the engine keeping its status and standard error in the case folder; the error is
// shown on the console afterwards. A case folder gone during the run leaves no status.
QString engineLine(const QString& exe, const QString& caseDir, const QString& toLog)
{
    const QString status = shellQuoted(caseDir + kStatusFile);
    const QString error = shellQuoted(caseDir + kErrorFile);
    // The status must be taken straight after the engine, since the next command replaces $?. In
    // the last part the order of redirections matters: cat's output goes to the console's standard
    // error first, and only then are cat's own complaints dropped.
    return shellQuoted(exe) + toLog + " 2> " + error + "; printf '%s\\n' \"$?\" > " + status
           + "; cat -- " + error + " >&2 2> /dev/null";
}

// The lines of one case: the plain form, or with its log appended to Solver.txt.
QStringList caseBlock(const QString& title, const QString& setN, const QString& set,
                      const QString& exe, const QString& caseDir, bool redirected)
{
    const QString solverTxt = caseDir + "Solver.txt";
    const QString toLog = " >> " + shellQuoted(solverTxt);
    // Dmy is a relative name, found because the script has changed to the engine's folder.
    // RunCases writes it beforehand; without it the shell would refuse the redirection and skip
    // date.
    const QString date = QStringLiteral("date +%x < Dmy");
    const QString time = QStringLiteral("date +%X < Dmy");
    const QString started = echoLine("[" + title + "] *** " + RprjText("str2") + ":*** ");
    const QString ended = echoLine("[" + title + "] *** " + RprjText("str3") + ":*** ");
    QStringList lines;
    // The engine's settings file has one fixed name, so each case copies its numbered file over it
    // just before its run. The old status and error files go first, so that an engine that never
    // finishes cannot pass on an earlier result.
    lines << echoLine("--- (BatchFile Echo) Start Case = " + title + " ---")
          << "cp -f -- " + shellQuoted(setN) + " " + shellQuoted(set)
          << "rm -f -- " + shellQuoted(caseDir + kStatusFile) + " "
                 + shellQuoted(caseDir + kErrorFile);
    if (!redirected) {
        lines << date << time << started << echoLine("--- (BatchFile Echo) Execute Start:")
              << engineLine(exe, caseDir, QString())
              << echoLine("--- (BatchFile Echo) Execute End:") << ended
              << date << time << echoLine("-----");
        return lines;
    }
    // Date, time and the start and end marks are written twice or sent to the log, while the
    // engine's standard output goes to the log alone. Everything appends, so earlier runs stay in
    // Solver.txt.
    lines << date + toLog << time + toLog << date << time << started + toLog
          << echoLine("--- (BatchFile Echo) Execute Start:") << engineLine(exe, caseDir, toLog)
          << echoLine("--- (BatchFile Echo) Execute End:") << ended + toLog << date + toLog
          << time + toLog << date << time << echoLine("-----") + toLog << echoLine("-----");
    return lines;
}

// A terminal to run the script in, so that its last line waits for the user; empty without
// a display or a terminal program.
QString terminalProgram()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QString();
    for (const char* name : {"x-terminal-emulator", "xterm"}) {
        const QString found = ProcessService::FindOnPath(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

bool writeFailed(const QString& path)
{
    ShowError(RprjText("str44") + "\n" + path, RprjText("str9"));
    return false;
}

}  // namespace

// Gives an empty text for an index outside the list; callers test for that before adding a file
// name.
QString TRProject::CaseDir(int caseIndex) const
{
    if (caseIndex < 0 || caseIndex >= ParamList->Count())
        return QString();
    return DataDir + ParamList->GetCase(caseIndex)->Folder;
}

// Writes the title line and then one quoted path per line in a fixed order, the case's other files
// last. Those are listed in the case folder, whatever folder their Source names.
bool TRProject::WriteEngineSetFile(int caseIndex, const QString& path)
{
    if (caseIndex < 0 || caseIndex >= ParamList->Count())
        return false;
    const TRParamData& c = *ParamList->GetCase(caseIndex);
    const QString caseDir = CaseDir(caseIndex);
    QStringList lines;
    lines << "------" + c.Title + "------" << dqQuoted(caseDir + "Case.dat")
          << dqQuoted(DataDir + "calcdata.txt") << dqQuoted(caseDir + "HQ.dat")
          << dqQuoted(caseDir + "Case.out") << dqQuoted(caseDir + "Solver.log");
    for (const TOtherFile& file : c.OtherFiles)
        lines << dqQuoted(caseDir + FileNamePart(file.Source));
    return writeTextLinesCrLf(path, lines);
}

// Cases are marked as calculated only after the files are written and, with start set, the
// launcher is running; an earlier failure returns false and leaves the marks alone. Without start
// the script is only written, yet the queue and marks are still set.
bool TRProject::RunCases(const QString& batchPath, const std::vector<TRParamData*>& queue,
                         bool start)
{
    const TVeksPluginItem* engine = CalcPlugins->Current();
    if (batchPath.isEmpty() || queue.empty() || !engine)
        return false;
    const QString exe = engine->ExePath;
    const QFileInfo exeInfo(exe);
    const QString folder = exeInfo.absolutePath();
    // Only the last extension is dropped: /opt/e/calc.exe gives /opt/e/calc, hence calc.pid,
    // calc.set and calc.set0.
    const QString base = folder + "/" + exeInfo.completeBaseName();

    // The engines read the data folder's grid: it is the one just generated, in the layout
    // they accept, before any settings file names it.
    if (!RegenerateGrid(1))
        return false;
    if (!CalcData->SaveToFile(DataDir + "calcdata.txt"))
        return writeFailed(DataDir + "calcdata.txt");
    if (!writeBytes(folder + "/Dmy", QByteArrayLiteral("\r\n")))
        return writeFailed(folder + "/Dmy");

    QStringList script;
    // The shell records its own process number first, under a full path, so BatchActive can follow
    // the script itself even if the terminal program hands over and exits. The later lines use
    // relative names, hence the exit when the folder cannot be entered.
    script << QStringLiteral("#!/bin/sh") << "echo \"$$\" > " + shellQuoted(base + ".pid")
           << "cd -- " + shellQuoted(folder) + " || exit 1";
    for (size_t n = 0; n < queue.size(); ++n) {
        const TRParamData& c = *queue[n];
        const QString setN = QStringLiteral("%1.set%2").arg(exeInfo.completeBaseName()).arg(n);
        if (!WriteEngineSetFile(c.Index, folder + "/" + setN))
            return writeFailed(folder + "/" + setN);
        script << caseBlock(c.Title, setN, exeInfo.completeBaseName() + ".set", exe,
                            CaseDir(c.Index), RedirectOutput);
    }
    // A settings file left from an earlier run must not serve the first case should its copy fail.
    QFile::remove(base + ".set");
    // The closing wait applies only when standard input is a terminal; a script started without
    // one ends by itself.
    script << echoLine("*** " + RprjText("str4") + " ***")
           << QStringLiteral("if [ -t 0 ]; then read -r answer; fi");
    if (!writeBytes(batchPath, (script.join('\n') + '\n').toUtf8()))
        return writeFailed(batchPath);
    QFile(batchPath).setPermissions(QFile(batchPath).permissions() | QFileDevice::ExeOwner
                                    | QFileDevice::ExeUser);
    RunCaseIndex = queue.back()->Index;

    if (start) {
        QCoreApplication::processEvents();
        // A leftover number would make BatchActive follow a process of an earlier run, so the
        // start is given up if the file cannot be removed.
        QFile::remove(base + ".pid");
        if (QFileInfo::exists(base + ".pid"))
            return writeFailed(base + ".pid");
        BatchProcess = TBatchProcess();
        BatchProcess.ScriptPath = batchPath;
        BatchProcess.PidFile = base + ".pid";
        const QString terminal = terminalProgram();
        BatchProcess.Launcher =
            terminal.isEmpty()
                ? ProcessService::Start(QStringLiteral("/bin/sh"), {batchPath}, folder)
                : ProcessService::Start(terminal, {"-e", "/bin/sh", batchPath}, folder);
        if (!BatchProcess.Launcher.valid()) {
            BatchProcess = TBatchProcess();
            ShowError(RprjText("str45") + "\n" + batchPath, RprjText("str9"));
            return false;
        }
    }
    // The marks are set in advance; FinishRun takes Calculated back for a case whose engine
    // failed, but leaves Property8 raised.
    BatchProcess.Queue.clear();
    for (TRParamData* c : queue) {
        BatchProcess.Queue.push_back(c->Index);
        c->Calculated = true;
        ++c->Property8;
        c->Modified = true;
    }

    ShowSolverLog(RunCaseIndex);
    if (start && RedirectOutput) {
        // The engine's console output appears once the first case has begun; the window
        // stays alive meanwhile, and the wait ends with the script.
        const QString solverTxt = CaseDir(RunCaseIndex) + "Solver.txt";
        // Event handlers run inside this wait. It may also end with no file written, so the file
        // is tested again before it is shown.
        while (!QFileInfo::exists(solverTxt) && BatchActive()) {
            QCoreApplication::processEvents();
            QThread::msleep(100);
        }
        if (QFileInfo::exists(solverTxt))
            ShowSolverTxt(RunCaseIndex);
    }
    return true;
}

bool TRProject::EngineEndedWell(const QString& caseDir, QString& failure)
{
    // The status is one number; a longer file is no status 0.
    constexpr qint64 kStatusBytes = 64;
    constexpr qint64 kShown = 2000;
    QByteArray status;
    // One byte beyond the limit is requested, which is how an overlong file is noticed. A file
    // holding 0 and a line end counts as success, 139 gives "status 139", and a missing file gives
    // "status -".
    const bool ended = readHead(caseDir + kStatusFile, kStatusBytes + 1, status);
    if (ended && status.size() <= kStatusBytes && status.trimmed() == "0")
        return true;
    QByteArray error;
    readHead(caseDir + kErrorFile, kShown, error);
    failure = (ended ? "status " + QString::fromUtf8(status.left(kStatusBytes).trimmed())
                     : QStringLiteral("status -"))
              + "\n" + QString::fromUtf8(error).trimmed();
    return false;
}

// Call it once BatchActive is false: a case whose engine is still running has no status file and
// would count as failed. The queue is emptied, so a second call reports nothing and returns true.
bool TRProject::FinishRun()
{
    QStringList failures;
    for (int index : BatchProcess.Queue) {
        TRParamData* c = ParamList->GetCase(index);
        if (!c)
            continue;
        const QString caseDir = CaseDir(index);
        QString failure;
        if (EngineEndedWell(caseDir, failure))
            continue;
        c->Calculated = false;
        c->Modified = true;
        failures << "[" + c->Title + "] " + caseDir + "\n" + failure;
    }
    BatchProcess.Queue.clear();
    if (failures.isEmpty())
        return true;
    ShowError(RprjText("str63") + "\n" + failures.join("\n\n"), RprjText("str9"));
    return false;
}

bool TRProject::BatchActive()
{
    TBatchProcess& b = BatchProcess;
    if (!b.Launcher.valid())
        return false;
    // Until a positive number can be read, each call tries the file again; an absent or still
    // empty one is no error. Once identified, the script alone decides and the launcher no longer
    // counts.
    if (!b.ScriptSeen) {
        QByteArray text;
        bool ok = false;
        const int64_t pid =
            readBytes(b.PidFile, text) ? text.trimmed().toLongLong(&ok) : 0;
        if (ok && pid > 0) {
            b.ScriptSeen = true;
            b.Script = ProcessService::Identify(pid);
        }
    }
    if (b.ScriptSeen)
        return ProcessService::IsAlive(b.Script);
    if (ProcessService::IsAlive(b.Launcher))
        return true;
    // The launcher is gone but the script has not reported yet. The first call to see this stores
    // the time: with 3000 ms and an end seen at 10000, the run counts as active up to 12999.
    const int64_t now = QDateTime::currentMSecsSinceEpoch();
    if (b.LauncherEndedMs == 0)
        b.LauncherEndedMs = now;
    return now - b.LauncherEndedMs < RunGraceMs;
}

// Does nothing without a log window, for a bad index or while the file is absent. The empty folder
// test keeps a bare Solver.log from being looked up in the current directory.
void TRProject::ShowSolverLog(int caseIndex)
{
    const QString log = CaseDir(caseIndex) + "Solver.log";
    if (ShowLogWindow && !CaseDir(caseIndex).isEmpty() && QFileInfo(log).isFile())
        ShowLogWindow(log);
}

void TRProject::ShowSolverTxt(int caseIndex)
{
    if (ShowLogWindow && !CaseDir(caseIndex).isEmpty())
        ShowLogWindow(CaseDir(caseIndex) + "Solver.txt");
}

void TRProject::ShellOpen(const QString& file)
{
    if (!file.isEmpty())
        MessageService::instance().openDocument(file);
}
