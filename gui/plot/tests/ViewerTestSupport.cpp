/*
 * Resets stored settings and the program folder before a test, and deletes leftover viewers after
 * it. A test writes a plot file, hands its path to open and gets the window back. Teardown finds
 * the windows among the application's top-level widgets, so no list of opened ones is kept.
 */
#include "ViewerTestSupport.h"

#include "ProgramDir.h"
#include "TVanteoLib.h"
#include "TVanteoSettings.h"
#include "TfrmVanteo.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QWidget>

void ViewerTest::SetUp()
{
    EnsurePlotApp();
    QSettings("Wyl", "Vanteo").clear();
    VanteoSettings() = TVanteoSettings();
    QDir().mkpath(env.path("program"));
    SetProgramDir(env.path("program"));
    messages = std::make_unique<ScriptedMessageService>();
}

void ViewerTest::TearDown()
{
    // viewers() returns a list of its own, so deleting windows does not disturb the loop; the
    // message service goes last and outlives them.
    for (TfrmVanteo* w : viewers())
        delete w;
    messages.reset();
}

QString ViewerTest::writePages(const QString& name, int pages)
{
    QStringList lines{"NP   1"};
    for (int p = 1; p <= pages; ++p) {
        // Only the second x varies by page: 100 on page 1, 140 on page 2.
        lines << "PL   20.00  150.00   3"
              << QString::asprintf("PL%8.2f  250.00   2", 60.0 + 40 * p)
              << QString::asprintf("KA   20.00  120.00   10.00    0.00 \"Page %d\"", p);
        lines << (p < pages ? "PL    0.00    0.00 777" : "PL    0.00    0.00 999");
    }
    return env.write(name, lines);
}

TfrmVanteo* ViewerTest::open(const QString& path, const QString& caption)
{
    TfrmVanteo* window = TVanteoLib::ShowViewer(path, caption);
    QApplication::processEvents();
    return window;
}

QList<TfrmVanteo*> ViewerTest::viewers()
{
    QList<TfrmVanteo*> list;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* v = qobject_cast<TfrmVanteo*>(w))
            list << v;
    }
    return list;
}

void ViewerTest::grab(QWidget* widget, const QString& className)
{
    const QString folder = QStringLiteral(VEKS_BIN_DIR "/../screens");
    QDir().mkpath(folder);
    widget->grab().save(folder + "/" + className + ".png");
}
