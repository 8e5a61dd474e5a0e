#pragma once

#include "MessageService.h"
#include "TRProject.h"
#include "TfrmPlanHost.h"

#include <QImage>
#include <QRect>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A copy of the sample project in a temporary folder, opened as the wizard leaves the grid
// step (first snapshots taken, counters set), shown in the plan view's own host. The program
// folder, the language files and the snapshot folder are temporary too.
class PlanViewFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the copy; false when it could not be read.
    bool openSample();
    void showPlan();
    QString data(const char* name) const { return dataDir + name; }
    QString work(const char* name) const { return project->ProgramDir + name; }
    // Pixel of grid node (i, j) as the plan shows it.
    QPoint nodePixel(int i, int j) const;
    // Moves the mouse to a pixel of Image1 without a button, then clicks there.
    void clickImage1(const QPoint& p, Qt::MouseButton button = Qt::LeftButton);
    void grab(const QString& name);

    QTemporaryDir root;
    QString dataDir;
    QByteArray savedTmp;
    std::unique_ptr<ScriptedMessageService> messages;
    std::unique_ptr<TRProject> project;
    std::unique_ptr<TfrmPlanHost> host;
};

// The application object the plan's tests share.
void EnsurePlanTestApplication();
// A member that makes the application object before the fixture's widgets.
struct PlanTestApplication {
    PlanTestApplication() { EnsurePlanTestApplication(); }
};

// Grabs a window to the build folder's screens/<name>.
void GrabScreenOf(QWidget& window, const QString& name);

// The pixels of an image that are not white, and their box.
int CountColour(const QImage& image, QRgb colour);
QRect InkBox(const QImage& image);
int CountSectionHeaders(const QString& sectionFile);
bool SameBytes(const QString& a, const QString& b);
