#pragma once

#include "MessageService.h"

#include <QObject>
#include <QString>

// The designed texts of a file dialog component (OpenDialog1, SavePictureDialog1, ...): its
// title and its filter. A window owns one per dialog, named after it, so that translation can
// reach it; the window asks the message service with question() when it needs a file.
class FileDialogTexts : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString filter READ filter WRITE setFilter)

public:
    FileDialogTexts(const QString& name, QObject* owner);

    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    // Either the pipe form "Text (*.txt)|*.txt|All|*.*" or Qt's "Text (*.txt);;All (*)". A
    // description may name its patterns in full-width parentheses ("Bitmap（*.bmp）").
    const QString& filter() const { return m_filter; }
    void setFilter(const QString& filter) { m_filter = filter; }

    FileQuestion question(const QString& folder = QString(),
                          const QString& fileName = QString()) const;

    // The folder a file dialog starts in: that of the file named, else the fallback folder,
    // else the user's home folder; never the program folder by default.
    static QString StartFolder(const QString& file, const QString& fallback = QString());

    // Turns a pipe-form filter (description|patterns|...) into Qt's form; other texts pass.
    static QString qtFilter(const QString& filter);

private:
    QString m_title;
    QString m_filter;
};
