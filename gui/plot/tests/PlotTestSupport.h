#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

// Shared helpers of the plot tests: a Qt application for the offscreen platform, plot files
// written into a temporary folder, and ink measurements on rendered pages.
class PlotTestEnv {
public:
    PlotTestEnv();
    // Writes the lines (CR LF) into the folder and returns the file's path.
    QString write(const QString& name, const QStringList& lines) const;
    QString path(const QString& name) const;

private:
    QTemporaryDir m_dir;
};

// Makes the Qt application (once, with a configuration folder of its own) and hides the
// system printer.
void EnsurePlotApp();

// Bounding box of the pixels that differ from white; empty when none.
QRect InkBox(const QImage& image);
// Bounding box of the pixels of one colour.
QRect ColorBox(const QImage& image, QRgb color);
int CountColor(const QImage& image, QRgb color);

// Readable test output for Qt strings.
void PrintTo(const QString& text, std::ostream* os);
