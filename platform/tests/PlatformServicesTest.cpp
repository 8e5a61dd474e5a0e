/*
 * Tests the services that tie the program to the desktop: the single-instance guard, process
 * lookup, file association, comma text, tool pictures and scripted modal windows. Most of them
 * work on files, so the tests point them at temporary folders and then read back what was written
 * or plant what should be found. Tests that need Qt's application object call EnsureApplication
 * first.
 */
#include "CommaText.h"
#include "FileAssociation.h"
#include "MessageService.h"
#include "ProcessLookup.h"
#include "SingleInstance.h"
#include "TestApplication.h"
#include "TextFile.h"
#include "ToolPictures.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QToolButton>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as an empty string, so the contains checks on it fail instead
// of crashing.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(SingleInstance, ASecondGuardOfTheSameNameSignalsTheFirst)
{
    EnsureApplication();
    QTemporaryDir dir;
    SingleInstance first(QStringLiteral("VekS"), dir.path());
    ASSERT_TRUE(first.isFirst());
    // The spy has to be connected before the second guard is built, because building that guard is
    // what signals the first.
    QSignalSpy spy(&first, &SingleInstance::activateRequested);

    SingleInstance second(QStringLiteral("VekS"), dir.path());
    EXPECT_FALSE(second.isFirst());
    // Waiting runs the event loop, which the first guard needs in order to notice the signal; it
    // gives up after two seconds.
    EXPECT_TRUE(spy.wait(2000));

    // A program under another file name forms a family of its own.
    SingleInstance renamed(QStringLiteral("VekS-copy"), dir.path());
    EXPECT_TRUE(renamed.isFirst());
}

TEST(SingleInstance, TheLockOfAnEndedProcessDoesNotBlock)
{
    EnsureApplication();
    QTemporaryDir dir;
    QProcess ended;
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForStarted());
    // QProcess reports 0 as the id once it has seen the process end, so the id is read before
    // waitForFinished.
    const qint64 endedPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    // A lock file as a guard writes it, then handed to a process that is gone.
    const QString lock = dir.filePath(QStringLiteral("VekS.lock"));
    QByteArray content;
    {
        // Leaving this block releases the lock and removes its file, which is why the content is
        // copied out first and written back by hand below.
        QLockFile held(lock);
        ASSERT_TRUE(held.tryLock(0));
        QFile file(lock);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        content = file.readAll();
    }
    // The first line of a QLockFile is the owner's process id. Only that line is replaced: with an
    // ended id of 812, "4711\nname\nhost\n" becomes "812\nname\nhost\n".
    content = QByteArray::number(endedPid) + content.mid(content.indexOf('\n'));
    {
        // The block closes the file, so its content is on disk before the guard looks at it.
        QFile file(lock);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    SingleInstance guard(QStringLiteral("VekS"), dir.path());
    EXPECT_TRUE(guard.isFirst());
}

TEST(ProcessLookup, FindsTheRunningTestByItsProgramFileName)
{
    EnsureApplication();
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_TRUE(IsProgramRunning(self));
    EXPECT_FALSE(IsProgramRunning(self.toUpper()));   // letter case counts
    EXPECT_FALSE(IsProgramRunning(QStringLiteral("no-such-engine-here")));
    EXPECT_FALSE(IsProgramRunning(QString()));
}

TEST(ProcessLookup, ReadsTheExecutableLinkOrElseTheCommandLine)
{
    // This folder stands in for the system's process table, with one numbered folder per process.
    // "self" is no number and must not be counted, hence two names at the end.
    QTemporaryDir table;
    QDir().mkpath(table.filePath("101"));
    QDir().mkpath(table.filePath("202"));
    QDir().mkpath(table.filePath("self"));
    // Process 101 has an exe link, and the last part of its target gives the name. Process 202 has
    // none, so its name comes from the first entry of the command line.
    ASSERT_TRUE(QFile::link("/opt/engines/VekSolver", table.filePath("101/exe")));
    QFile cmdline(table.filePath("202/cmdline"));
    ASSERT_TRUE(cmdline.open(QIODevice::WriteOnly));
    // The length is given because the text contains zero bytes: 17 characters, a zero, 7
    // characters and a zero make 26. Without it QByteArray would stop at the first zero.
    cmdline.write(QByteArray("/usr/bin/mixsolve\0--quiet\0", 26));
    cmdline.close();
    SetProcessTableFolder(table.path());
    const QStringList names = RunningProgramNames();
    // The folder setting outlasts the lookup, so it is set again once the names are collected and
    // before any check.
    SetProcessTableFolder(QString());
    EXPECT_EQ(names.size(), 2);
    EXPECT_TRUE(names.contains("VekSolver"));
    EXPECT_TRUE(names.contains("mixsolve"));
}

TEST(FileAssociation, WritesTheGlobAndTheProgramsAbsolutePath)
{
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(WriteVekAssociation(
        {dir.path(), QStringLiteral("/opt/Vek S/VekS"), QStringLiteral("VekS project")}, &error))
        << error.toStdString();
    const QString package =
        readAll(dir.filePath(QStringLiteral("mime/packages/veks-project.xml")));
    EXPECT_TRUE(package.contains(QStringLiteral("<glob pattern=\"*.vek\"/>")))
        << package.toStdString();
    const QString entry = readAll(dir.filePath(QStringLiteral("applications/veks.desktop")));
    // The program path contains a blank, which would split the command in two without the quotes;
    // %f is where the desktop puts the opened file.
    EXPECT_TRUE(entry.contains(QStringLiteral("Exec=\"/opt/Vek S/VekS\" %f\n")))
        << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("MimeType=application/x-veks-project;")));
    const QString defaults = readAll(dir.filePath(QStringLiteral("applications/mimeapps.list")));
    EXPECT_TRUE(defaults.contains(QStringLiteral("application/x-veks-project=veks.desktop")));
}

TEST(FileAssociation, AnUnwritableDataFolderIsReported)
{
    QTemporaryDir dir;
    // A plain file named mime keeps the folder mime/packages from being created. Unlike missing
    // permissions, this also stops a test run as root.
    QFile blocker(dir.filePath(QStringLiteral("mime")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));   // a file where a folder must go
    blocker.close();
    QString error;
    EXPECT_FALSE(WriteVekAssociation({dir.path(), QStringLiteral("/x/VekS"), QString()}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("veks-project.xml")));
}

TEST(CommaText, LinesWithBlanksAreQuotedAndReadBack)
{
    EXPECT_EQ(ToCommaText({"first", "second line"}), "first,\"second line\"");
    // Quotes inside a line are doubled, and an empty line is written as a pair of quotes so that
    // it is not lost on reading.
    EXPECT_EQ(ToCommaText({"say \"hi\"", ""}), "\"say \"\"hi\"\"\",\"\"");
    const QStringList lines{"a", "b c", "d,e", "", "\"q\""};
    EXPECT_EQ(FromCommaText(ToCommaText(lines)), lines);
    // Outside quotes a blank separates just as a comma does, so three lines come back.
    EXPECT_EQ(FromCommaText("one two,three"), QStringList({"one", "two", "three"}));
    EXPECT_TRUE(FromCommaText("").isEmpty());
}

TEST(CommaText, CommentLinesKeepLinesWithBlanksWhole)
{
    // CommentLines differs from FromCommaText in that blanks do not split: "Synthetic curved
    // reach" stays one line instead of becoming three. Commas still split, the parts are trimmed,
    // and quoted parts keep their commas.
    struct Case {
        const char* text;
        QStringList lines;
    };
    const Case cases[] = {
        {"Synthetic curved reach", {"Synthetic curved reach"}},
        {"(no comment)", {"(no comment)"}},
        {"first, second line ", {"first", "second line"}},
        {"a,\"b, c\",\"say \"\"hi\"\"\"", {"a", "b, c", "say \"hi\""}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommentLines(QString::fromUtf8(c.text)), c.lines) << c.text;
    const QStringList lines{"one", "two words", "x,y"};
    EXPECT_EQ(CommentLines(ToCommaText(lines)), lines);
}

TEST(ToolPictures, EveryKindHasAPictureOfItsOwnAndAnUnknownOneAPlainTile)
{
    EnsureApplication();
    const QStringList kinds{"save", "open", "zoom-in", "zoom-out", "undo", "redo",
                            "section-insert-1", "section-insert-2", "block-flags", "run"};
    QList<QImage> seen;
    for (const QString& kind : kinds) {
        ASSERT_TRUE(HasToolPicture(kind)) << kind.toStdString();
        const QImage image = ToolPicture(kind).pixmap(24, 24).toImage();
        EXPECT_FALSE(image.isNull()) << kind.toStdString();
        // QImage compares by content, so two kinds drawn alike fail here even though they are
        // separate images.
        EXPECT_FALSE(seen.contains(image)) << kind.toStdString();
        seen << image;
    }
    EXPECT_FALSE(HasToolPicture("no-such-kind"));
    // An unknown kind still gets a usable icon, so callers that need to know the difference must
    // ask HasToolPicture.
    EXPECT_FALSE(ToolPicture("no-such-kind").isNull());
    QToolButton button;
    button.setText("24");
    GiveToolPicture(&button, "zoom-in");
    // The button had a text; the icon-only style keeps it from showing beside the picture.
    EXPECT_EQ(button.toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_FALSE(button.icon().isNull());
}

TEST(MessageService, ModalWindowsAreAnsweredByTheScriptOrRejected)
{
    EnsureApplication();
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("frmCalcAdd"));
    ScriptedMessageService script;
    // The function runs in place of showing the window and receives the dialog itself, as the
    // changed title proves. It serves one runModal call; the second finds no answer left and is
    // rejected.
    script.answerDialog([](QDialog& d) {
        d.setWindowTitle(QStringLiteral("driven"));
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(MessageService::instance().runModal(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("driven"));
    EXPECT_EQ(MessageService::instance().runModal(dialog), QDialog::Rejected);
    // Windows are recorded by object name, whether or not an answer was waiting.
    EXPECT_EQ(script.modalWindows, QStringList({"frmCalcAdd", "frmCalcAdd"}));
}

}  // namespace
