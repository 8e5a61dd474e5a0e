#pragma once

#include <QString>
#include <QStringList>

class QDialog;
#include <deque>
#include <functional>
#include <vector>

// Every modal question of the system (message boxes, file and folder pickers) and the desktop
// opener go through this service, so that tests can answer them and a headless run never blocks.
// The installed service is owned by the caller that installs it; the default one uses Qt dialogs.
enum class MsgType { Information, Warning, Error, Confirmation };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgResult { Ok, Cancel, Yes, No };

struct FileQuestion {
    QString caption;
    QString folder;      // the folder the picker starts in
    QString fileName;    // a proposed name
    QString filter;      // "Text (*.txt);;All (*)"
};

// The print dialog's question: the page limits, and the range the user chose.
struct PrintQuestion {
    int minPage = 1;
    int maxPage = 1;
    bool allPages = true;
    int fromPage = 1;
    int toPage = 1;
};

class QPrinter;

class MessageService {
public:
    virtual ~MessageService() = default;

    virtual MsgResult message(const QString& text, const QString& caption, MsgType type,
                              MsgButtons buttons) = 0;
    // Each picker returns an empty text when the user cancels.
    virtual QString openFileName(const FileQuestion& question) = 0;
    virtual QString saveFileName(const FileQuestion& question) = 0;
    // The save picker that also tells which of the filter's entries the user chose.
    virtual QString saveFileNameAndFilter(const FileQuestion& question, QString& chosenFilter);
    // The print dialog: false when cancelled; the question's range is the user's.
    virtual bool printRange(PrintQuestion& question);
    // The printer set-up dialog on a printer: false when cancelled.
    virtual bool printerSetup(QPrinter& printer);
    virtual QString folderName(const QString& caption, const QString& folder) = 0;
    // Opens a document with the desktop's opener; false when none took it.
    virtual bool openDocument(const QString& path) = 0;
    // Runs a modal window and returns its result (QDialog::Rejected when nobody can answer).
    virtual int runModal(QDialog& dialog) = 0;

    static MessageService& instance();
    // Installs a service (nullptr restores the default); returns the one it replaces.
    static MessageService* install(MessageService* service);
};

// Shorthands for the common boxes.
void ShowMessage(const QString& text, const QString& caption = QString());
void ShowError(const QString& text, const QString& caption = QString());
void ShowWarning(const QString& text, const QString& caption = QString());
bool AskYesNo(const QString& text, const QString& caption = QString());
MsgResult AskYesNoCancel(const QString& text, const QString& caption = QString());

// A test double that answers from a script and records what it was asked.
class ScriptedMessageService : public MessageService {
public:
    struct Asked {
        QString text;
        QString caption;
        MsgType type;
        MsgButtons buttons;
    };

    ScriptedMessageService();
    ~ScriptedMessageService() override;

    void answer(MsgResult result) { m_answers.push_back(result); }
    void answerFile(const QString& path) { m_files.push_back(path); }
    // The next modal window is handed to the function, which drives it and returns its result.
    using DialogAnswer = std::function<int(QDialog&)>;
    void answerDialog(DialogAnswer answer) { m_dialogs.push_back(std::move(answer)); }
    // The next save picker also answers this filter entry.
    void answerFilter(const QString& filter) { m_filters.push_back(filter); }
    // The next print dialog: confirmed with this range, or cancelled.
    void answerPrint(bool confirmed, bool allPages = true, int from = 1, int to = 1)
    {
        m_prints.push_back({confirmed, allPages, from, to});
    }
    void answerPrinterSetup(bool confirmed) { m_setups.push_back(confirmed); }

    MsgResult message(const QString& text, const QString& caption, MsgType type,
                      MsgButtons buttons) override;
    QString openFileName(const FileQuestion& question) override;
    QString saveFileName(const FileQuestion& question) override;
    QString saveFileNameAndFilter(const FileQuestion& question, QString& chosenFilter) override;
    bool printRange(PrintQuestion& question) override;
    bool printerSetup(QPrinter& printer) override;
    QString folderName(const QString& caption, const QString& folder) override;
    bool openDocument(const QString& path) override;
    int runModal(QDialog& dialog) override;

    std::vector<Asked> asked;          // every message, in order
    QStringList fileQuestions;         // captions of the pickers
    std::vector<FileQuestion> saveQuestions;  // every save picker's question
    std::vector<PrintQuestion> printQuestions;
    QStringList openedDocuments;
    QStringList modalWindows;          // object names of the modal windows run

private:
    QString nextFile();

    std::deque<MsgResult> m_answers;
    struct PrintAnswer {
        bool confirmed, allPages;
        int from, to;
    };
    std::deque<QString> m_files;
    std::deque<DialogAnswer> m_dialogs;
    std::deque<QString> m_filters;
    std::deque<PrintAnswer> m_prints;
    std::deque<bool> m_setups;
    MessageService* m_previous = nullptr;
};
