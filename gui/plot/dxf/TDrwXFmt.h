#pragma once

#include "TextFile.h"

#include "TDXFCanvas.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

// Writes plot pages as an ASCII drawing exchange file in the release-14 layout: header,
// classes, tables, blocks, the entities handed to its canvas, and objects. Every object gets
// its own handle. Owned by the output command that writes the file.
class TDrwXFmt {
public:
    TDrwXFmt();
    ~TDrwXFmt();

    TDXFCanvas& DxfCanvas() { return *m_canvas; }
    int PageCount = 0;

    // False when PageCount is 0 or the file cannot be created.
    bool BeginFile(const QString& path);
    void EndPage();
    // Writes the whole drawing; false on a write error.
    bool EndFile();

    // One group: the code in three columns, then the value, each line ending CR LF.
    void WriteGroup(int code, const QString& value);
    void WriteInt(int code, int value);
    void WriteReal(int code, double value);
    void WriteHandle();

    static QString FormatInt(int code, int value);

private:
    void writeHeader(int handleSeed);
    void writeClasses();
    void writeTables();
    void writeTable(const char* name, int count);
    void writeBlocks();
    void writeEntities();
    void writeObjects();
    void ownedObject(const char* type, int owner);

    std::unique_ptr<TDXFCanvas> m_canvas;
    ReplacingFile m_file;
    QByteArray m_out;
    int m_handle = 0;
};
