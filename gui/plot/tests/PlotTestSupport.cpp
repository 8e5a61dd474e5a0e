/*
 * Sets up what the plot tests share: the Qt application, a temporary folder for plot files, and
 * measurements on rendered images. Constructing a PlotTestEnv makes the application first if there
 * is none yet; the measurements need neither and compare colours without their alpha byte.
 */
#include "PlotTestSupport.h"

#include "PlotPrinter.h"

#include <QFile>
#include <QApplication>
#include <QDir>

void EnsurePlotApp()
{
    if (!QApplication::instance()) {
        // The viewer's stored settings go to a folder of the test run, never the user's.
        static QTemporaryDir config;
        // Must be set before the application is made, so that the settings are looked up there
        // from the start.
        qputenv("XDG_CONFIG_HOME", QDir(config.path()).absolutePath().toLocal8Bit());
        // QApplication keeps references to argc and argv, so they must live as long as it does.
        static int argc = 1;
        static char name[] = "gui_plot_tests";
        static char* argv[] = {name, nullptr};
        // Kept to the end of the process: destroying it among the static destructors, after
        // Qt's own globals are gone, crashes.
        new QApplication(argc, argv);
    }
    PlotPrinter::SetSystemPrinterHidden(true);
}

PlotTestEnv::PlotTestEnv()
{
    EnsurePlotApp();
}

QString PlotTestEnv::path(const QString& name) const
{
    return m_dir.filePath(name);
}

QString PlotTestEnv::write(const QString& name, const QStringList& lines) const
{
    QFile file(path(name));
    if (file.open(QIODevice::WriteOnly)) {
        for (const QString& line : lines)
            file.write(line.toUtf8() + "\r\n");
    }
    // The path is returned even when the file could not be opened; the test then fails on reading
    // it.
    return path(name);
}

namespace {

template <typename Match>
QRect boxWhere(const QImage& image, Match match)
{
    // Starts null, and uniting with a null rectangle gives the other one, so the first match sets
    // the box.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (match(image.pixel(x, y) & 0xFFFFFF))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

QRect InkBox(const QImage& image)
{
    return boxWhere(image, [](QRgb rgb) { return rgb != 0xFFFFFF; });
}

QRect ColorBox(const QImage& image, QRgb color)
{
    return boxWhere(image, [color](QRgb rgb) { return rgb == (color & 0xFFFFFF); });
}

int CountColor(const QImage& image, QRgb color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF) ? 1 : 0;
    }
    return n;
}

void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
