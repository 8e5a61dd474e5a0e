/*
 * Sends modal questions to one current service, whose pointer sits in installed(); while that
 * pointer is null, instance() falls back to a static service built on Qt dialogs. The Qt service
 * tests canShowDialogs() before it opens a dialog and otherwise returns an answer at once, so a
 * run without a screen does not block. ScriptedMessageService installs itself when built, records
 * what it is asked, takes its answers from queues in first-in order and puts the earlier service
 * back when destroyed. Both the scripted and the headless path share headlessAnswer() as the reply
 * to a message nobody answers.
 */
#include "MessageService.h"

#include <QApplication>
#include <QDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

#include <cstdio>

namespace {

// The cast gives null both when there is no application object and when it is not a QApplication,
// which widgets need. The offscreen and minimal platforms do have one, but nobody can click there,
// so exec() would wait without end.
bool canShowDialogs()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

QMessageBox::StandardButtons standardButtons(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return QMessageBox::Ok;
    case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    // Reached only for a value outside the enumeration. With no default case in the switch,
    // compilers can warn when a new enumerator lacks its case.
    return QMessageBox::Ok;
}

QMessageBox::Icon boxIcon(MsgType type)
{
    switch (type) {
    case MsgType::Information: return QMessageBox::Information;
    case MsgType::Warning: return QMessageBox::Warning;
    case MsgType::Error: return QMessageBox::Critical;
    case MsgType::Confirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// With no screen to show a box on, a question takes its safe answer: cancel where it can.
MsgResult headlessAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return MsgResult::Ok;
    case MsgButtons::YesNo: return MsgResult::No;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel: return MsgResult::Cancel;
    }
    return MsgResult::Cancel;
}

class QtMessageService : public MessageService {
public:
    MsgResult message(const QString& text, const QString& caption, MsgType type,
                      MsgButtons buttons) override
    {
        // The ShowMessage family passes an empty caption by default, so the application name heads
        // both the box and the line on the error stream.
        const QString title = caption.isEmpty() ? QCoreApplication::applicationName() : caption;
        if (!canShowDialogs()) {
            // Nobody sees a box here; the text goes to the error stream so that it is not lost.
            std::fprintf(stderr, "%s: %s\n", title.toUtf8().constData(),
                         text.toUtf8().constData());
            std::fflush(stderr);
            return headlessAnswer(buttons);
        }
        QMessageBox box(boxIcon(type), title, text, standardButtons(buttons),
                        QApplication::activeWindow());
        switch (box.exec()) {
        case QMessageBox::Ok: return MsgResult::Ok;
        case QMessageBox::Yes: return MsgResult::Yes;
        case QMessageBox::No: return MsgResult::No;
        // Cancel and any unforeseen result end here, so nothing but an explicit Ok or Yes counts
        // as consent.
        default: return MsgResult::Cancel;
        }
    }

    QString openFileName(const FileQuestion& q) override
    {
        // An empty path is also what Qt's pickers return on cancel, so callers need only one test
        // for both cases.
        if (!canShowDialogs())
            return QString();
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), q.caption,
                                            startPath(q), q.filter);
    }

    QString saveFileName(const FileQuestion& q) override
    {
        if (!canShowDialogs())
            return QString();
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), q.caption,
                                            startPath(q), q.filter);
    }

    QString saveFileNameAndFilter(const FileQuestion& q, QString& chosenFilter) override
    {
        if (!canShowDialogs())
            return QString();
        // Qt reads chosenFilter on entry as the entry to preselect, then overwrites it with the
        // user's choice, so the caller's initial text matters.
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), q.caption,
                                            startPath(q), q.filter, &chosenFilter);
    }

    bool printRange(PrintQuestion& q) override
    {
        if (!canShowDialogs())
            return false;
        QPrinter printer;
        QPrintDialog dialog(&printer, QApplication::activeWindow());
        dialog.setMinMax(q.minPage, q.maxPage);
        dialog.setFromTo(q.fromPage, q.toPage);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        // The question is written to only after this test, so a cancelled dialog leaves the
        // caller's range as it was.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        // Any choice other than an explicit page range counts as all pages. The from and to pages
        // are copied either way, so read them together with allPages.
        q.allPages = dialog.printRange() != QAbstractPrintDialog::PageRange;
        q.fromPage = dialog.fromPage();
        q.toPage = dialog.toPage();
        return true;
    }

    bool printerSetup(QPrinter& printer) override
    {
        if (!canShowDialogs())
            return false;
        // The dialog works on the caller's own printer, so accepted page settings are still there
        // after the return.
        QPageSetupDialog dialog(&printer, QApplication::activeWindow());
        return dialog.exec() == QDialog::Accepted;
    }

    QString folderName(const QString& caption, const QString& folder) override
    {
        if (!canShowDialogs())
            return QString();
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, folder);
    }

    bool openDocument(const QString& path) override
    {
        // fromLocalFile() keeps characters such as "#" and "%" as part of the file name instead of
        // reading them as URL syntax. No dialog is run here, hence no canShowDialogs() test.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }

    int runModal(QDialog& dialog) override
    {
        if (!canShowDialogs())
            return QDialog::Rejected;
        return dialog.exec();
    }

private:
    // Folder "/data" with name "a.txt" gives "/data/a.txt". With one of the two empty the other is
    // used alone, and with both empty the result is empty.
    static QString startPath(const FileQuestion& q)
    {
        if (q.fileName.isEmpty())
            return q.folder;
        return q.folder.isEmpty() ? q.fileName : q.folder + '/' + q.fileName;
    }
};

// Returns a reference so that install() can assign through it. The pointer is a function-local
// static, so it is ready even for a call made during static initialisation.
MessageService*& installed()
{
    static MessageService* service = nullptr;
    return service;
}

}  // namespace

// Fallback for services that cannot tell the chosen entry: it reports the first one, so "Text
// (*.txt);;All (*)" gives "Text (*.txt)", even when the picker is then cancelled. The path comes
// from the derived class's saveFileName().
QString MessageService::saveFileNameAndFilter(const FileQuestion& question,
                                              QString& chosenFilter)
{
    chosenFilter = question.filter.section(QStringLiteral(";;"), 0, 0);
    return saveFileName(question);
}

// A service that does not override this acts as if the user cancelled, and the question stays
// unchanged.
bool MessageService::printRange(PrintQuestion&)
{
    return false;
}

bool MessageService::printerSetup(QPrinter&)
{
    return false;
}

// The pointer is read on each call, so a newly installed service answers from the next call on. Do
// not keep the returned reference across an install().
MessageService& MessageService::instance()
{
    static QtMessageService qtService;
    MessageService* service = installed();
    return service ? *service : qtService;
}

// Takes no ownership: the service must outlive its time as the installed one. A null result means
// that the default was in use, and passing it back restores that default.
MessageService* MessageService::install(MessageService* service)
{
    MessageService* previous = installed();
    installed() = service;
    return previous;
}

void ShowMessage(const QString& text, const QString& caption)
{
    MessageService::instance().message(text, caption, MsgType::Information, MsgButtons::Ok);
}

void ShowError(const QString& text, const QString& caption)
{
    MessageService::instance().message(text, caption, MsgType::Error, MsgButtons::Ok);
}

void ShowWarning(const QString& text, const QString& caption)
{
    MessageService::instance().message(text, caption, MsgType::Warning, MsgButtons::Ok);
}

// Without a screen a yes/no question is answered No, so this returns false there.
bool AskYesNo(const QString& text, const QString& caption)
{
    return MessageService::instance().message(text, caption, MsgType::Confirmation,
                                              MsgButtons::YesNo) == MsgResult::Yes;
}

MsgResult AskYesNoCancel(const QString& text, const QString& caption)
{
    return MessageService::instance().message(text, caption, MsgType::Confirmation,
                                              MsgButtons::YesNoCancel);
}

// m_previous is declared last in the class, so the queues and records already exist when install()
// makes this object reachable. Keep it last.
ScriptedMessageService::ScriptedMessageService() : m_previous(MessageService::install(this)) {}

// Puts back the service found at construction, whatever is installed now. Nested doubles must
// therefore end in reverse order: with A then B, B restores A, and A restores what came before.
ScriptedMessageService::~ScriptedMessageService()
{
    MessageService::install(m_previous);
}

MsgResult ScriptedMessageService::message(const QString& text, const QString& caption,
                                          MsgType type, MsgButtons buttons)
{
    asked.push_back(Asked{text, caption, type, buttons});
    // An unscripted message gets the headless reply, for example No for YesNo. A scripted result
    // is returned as it is, without a check that the box offers that button.
    if (m_answers.empty())
        return headlessAnswer(buttons);
    const MsgResult result = m_answers.front();
    m_answers.pop_front();
    return result;
}

// The open, save and folder pickers share this one queue, so answerFile() calls must follow the
// order in which the code under test asks. An empty queue reads as a cancel, and so does a
// scripted empty path.
QString ScriptedMessageService::nextFile()
{
    if (m_files.empty())
        return QString();
    QString path = m_files.front();
    m_files.pop_front();
    return path;
}

QString ScriptedMessageService::openFileName(const FileQuestion& question)
{
    fileQuestions << question.caption;
    return nextFile();
}

QString ScriptedMessageService::saveFileName(const FileQuestion& question)
{
    saveQuestions.push_back(question);
    fileQuestions << question.caption;
    return nextFile();
}

QString ScriptedMessageService::saveFileNameAndFilter(const FileQuestion& question,
                                                      QString& chosenFilter)
{
    // Only this picker uses up a filter answer; a plain saveFileName() leaves the queue alone. The
    // filter is taken even when no file answer follows.
    if (m_filters.empty()) {
        chosenFilter = question.filter.section(QStringLiteral(";;"), 0, 0);
    } else {
        chosenFilter = m_filters.front();
        m_filters.pop_front();
    }
    return saveFileName(question);
}

bool ScriptedMessageService::printRange(PrintQuestion& question)
{
    // Recorded before the answer overwrites it, so the list holds what the caller proposed.
    printQuestions.push_back(question);
    if (m_prints.empty())
        return false;
    const PrintAnswer a = m_prints.front();
    m_prints.pop_front();
    // The scripted range is written whether or not the answer is confirmed.
    question.allPages = a.allPages;
    question.fromPage = a.from;
    question.toPage = a.to;
    return a.confirmed;
}

bool ScriptedMessageService::printerSetup(QPrinter&)
{
    if (m_setups.empty())
        return false;
    const bool confirmed = m_setups.front();
    m_setups.pop_front();
    return confirmed;
}

QString ScriptedMessageService::folderName(const QString& caption, const QString&)
{
    fileQuestions << caption;
    return nextFile();
}

// Opens nothing; it notes the path and reports success.
bool ScriptedMessageService::openDocument(const QString& path)
{
    openedDocuments << path;
    return true;
}

int ScriptedMessageService::runModal(QDialog& dialog)
{
    modalWindows << dialog.objectName();
    if (m_dialogs.empty())
        return QDialog::Rejected;
    // The answer leaves the queue before it runs, because it may cause another modal window; that
    // nested call then takes the next answer and not this one again.
    const DialogAnswer answer = std::move(m_dialogs.front());
    m_dialogs.pop_front();
    return answer(dialog);
}
