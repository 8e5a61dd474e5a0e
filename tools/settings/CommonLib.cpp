#include "CommonLib.h"

#include "MessageService.h"

#include <QApplication>
#include <QLocale>

namespace {

bool isBlank(QChar c)
{
    return c.unicode() <= 32;
}

void beep()
{
    // The beep needs a GUI application; console callers and early start-up go without.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

// The platform's caption for each kind of box, in the user's language. That is the system
// locale's: the default locale is the C locale in every program that keeps "." in numbers.
QString boxCaption(bool error)
{
    if (QLocale::system().language() == QLocale::Japanese)
        return error ? QString::fromUtf8("エラー") : QString::fromUtf8("警告");
    return error ? QStringLiteral("Error") : QStringLiteral("Warning");
}

}  // namespace

QString TrimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QString GetToken(QString& text, const QString& separator)
{
    text = TrimBlanks(text);
    // Texts are whole characters here, so a separator can never match inside a double-byte one.
    const qsizetype p = separator.isEmpty() ? -1 : text.indexOf(separator);
    QString token;
    if (p >= 0) {
        token = text.left(p);
        text = TrimBlanks(text.mid(p + separator.size()));
    } else {
        token = text;
        text.clear();
    }
    return TrimBlanks(token);
}

QString GetField(const QString& line, int index)
{
    QString rest = line;
    QString field;
    for (int i = 0; i <= index; ++i)
        field = GetToken(rest, QStringLiteral(","));
    return field;
}

void ShowErrorBox(const QString& text)
{
    beep();
    MessageService::instance().message(text, boxCaption(true), MsgType::Error, MsgButtons::Ok);
}

void ShowWarningBox(const QString& text)
{
    beep();
    MessageService::instance().message(text, boxCaption(false), MsgType::Warning, MsgButtons::Ok);
}
