#pragma once

#include "MessageService.h"
#include "PlotTestSupport.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

class QWidget;
class TfrmVanteo;

// A viewer test: offscreen application without printer, empty stored settings, a program
// folder of its own and a message service that answers and records.
class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A plot file of pages that each draw one line.
    QString writePages(const QString& name, int pages);
    // A viewer window as ShowViewer makes it; freed at the end of the test.
    TfrmVanteo* open(const QString& path, const QString& caption = QString());
    // Every viewer window that exists.
    static QList<TfrmVanteo*> viewers();
    // Saves the widget's picture to the build folder's screens/ for review.
    static void grab(QWidget* widget, const QString& className);

    PlotTestEnv env;
    std::unique_ptr<ScriptedMessageService> messages;
};
