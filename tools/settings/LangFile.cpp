/*
 * Settles a dialog's language once, when a LangFile is built, and uses it as the section name for
 * each later text lookup. The font functions work apart from that object: ApplyLanguageFont is
 * handed the language and changes controls that already exist. It therefore has to run after the
 * window's children are created.
 */
#include "LangFile.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QWidget>

namespace veks::settings {

namespace {

const char* const kJapaneseFace = "ＭＳ Ｐゴシック";

void SetFace(QWidget* widget, const QString& face)
{
    // Starting from the widget's own font keeps its size and weight.
    QFont font = widget->font();
    font.setFamilies({face});
    widget->setFont(font);
}

}  // namespace

LangFile::LangFile(const QString& path) : m_ini(path)
{
    m_lang = m_ini.readString(QStringLiteral("LANG"), QStringLiteral("lang"),
                              QStringLiteral("EN"));
    // The dialogs live in the display tools' folder of an installation: its language choice,
    // in the program folder above, decides their language as it decides every window's.
    const QString choice = QFileInfo(path).absoluteDir().absoluteFilePath(
        QStringLiteral("../EJSel.ini"));
    const IniFile installation(choice);
    if (installation.exists())
        m_lang = installation.readString(QStringLiteral("Language"), QStringLiteral("Select"))
                             .trimmed() == QLatin1String("0")
                     ? QStringLiteral("JP")
                     : QStringLiteral("EN");
}

QString LangFile::text(const QString& key, const QString& builtIn) const
{
    return m_ini.readString(m_lang, key, builtIn);
}

void ApplyLanguageFont(QWidget* window, const QString& lang)
{
    QString face;
    if (lang == QLatin1String("EN"))
        face = QStringLiteral("tahoma");
    else if (lang == QLatin1String("JP"))
        face = QString::fromUtf8(kJapaneseFace);
    else
        return;
    SetFace(window, face);
    for (QWidget* child : window->findChildren<QWidget*>())
        SetFace(child, face);
}

void SetDesignFont(QWidget* window)
{
    QFont font(QString::fromUtf8(kJapaneseFace));
    // A size in pixels does not vary with the screen's logical DPI, as one in points would.
    font.setPixelSize(12);
    window->setFont(font);
}

}  // namespace veks::settings
