#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// OpenDocument files of page pictures, the viewer's office exports: a text document with one
// picture per page, or a spreadsheet with a table "Page(n)" per page and its picture at A1.
// Written in one go through the zip layer; the caller keeps nothing.
class TOdfDocument {
public:
    struct Picture {
        QByteArray data;
        bool emf = false;     // else PNG
        double widthPt = 0;
        double heightPt = 0;
        int page = 1;
    };

    // false with the reason when the file cannot be written.
    static bool WriteText(const QString& path, const std::vector<Picture>& pictures,
                          QString& error);
    static bool WriteSpreadsheet(const QString& path, const std::vector<Picture>& pictures,
                                 QString& error);

private:
    static bool write(const QString& path, const char* mimeType, const QByteArray& content,
                      const QByteArray& styles, const std::vector<Picture>& pictures,
                      QString& error);
};
