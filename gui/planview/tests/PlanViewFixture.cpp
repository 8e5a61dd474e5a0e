/*
 * Sets up the temporary world a plan view test runs in: one QApplication per process, a copied
 * sample project, language files and a snapshot folder under one temporary root. SetUp prepares
 * the files and an unopened project, openSample loads it and brings the snapshot counters to where
 * the plan expects them, and showPlan puts it on screen, so tests call them in that order. The
 * free functions measure images, section files and raw bytes for the assertions.
 */
#include "PlanViewFixture.h"

#include "ImageSurface.h"
#include "LangText.h"
#include "ProgramDir.h"
#include "Rprj.h"
#include "TMeshGenerateInfo.h"
#include "TRCalcData.h"
#include "TRMeshData.h"
#include "TRSurEdit.h"
#include "TextFile.h"
#include "TfrmDrawMesh_GDI.h"
#include "TfrmSectionEdit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <clocale>

void EnsurePlanTestApplication()
{
    // QApplication keeps references to argc and argv for its whole life, so they are static and
    // not locals.
    static int argc = 1;
    static char name[] = "gui_planview_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        new QApplication(argc, argv);
        // On Unix QApplication takes the locale from the environment, which could turn the decimal
        // point of the C number functions into a comma. The reset has to come after the
        // constructor.
        std::setlocale(LC_NUMERIC, "C");
    }
}

void PlanViewFixture::SetUp()
{
    EnsurePlanTestApplication();
    ASSERT_TRUE(root.isValid());
    // Snapshots go to a folder of this test alone.
    savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", root.path().toLocal8Bit());
    const QString bin = root.filePath("bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    for (const char* name : {"EngLish.ini", "Japanese.ini"})
        ASSERT_TRUE(QFile::copy(QString(VEKS_INSTALL_DATA_DIR) + "/" + name,
                                bin + "/" + name));
    ASSERT_TRUE(writeTextLinesCrLf(bin + "/EJSel.ini", {"[Language]", "Select=1"}));
    SetProgramDir(bin);
    SetLanguageFolder(bin);
    messages = std::make_unique<ScriptedMessageService>();
    project = std::make_unique<TRProject>();
    ASSERT_TRUE(project->ShellCopy(QString(VEKS_SAMPLE_DIR) + "/Sample.file",
                                   root.filePath("Sample.file"), 0));
    ASSERT_TRUE(QFile::copy(QString(VEKS_SAMPLE_DIR) + "/Sample.vek", root.filePath("Sample.vek")));
    dataDir = root.filePath("Sample.file") + "/";
    // This state outlives a test, so each one starts from default values.
    DrawMeshFields() = TDrawMeshFields{};
}

void PlanViewFixture::TearDown()
{
    // The host was built on a raw pointer to the project, so it has to go before it.
    host.reset();
    project.reset();
    messages.reset();
    WizardStep = 0;
    SetLanguageFolder(QString());
    qputenv("TMPDIR", savedTmp);
}

bool PlanViewFixture::openSample()
{
    if (!project->Open(root.filePath("Sample.vek")))
        return false;
    // The grid step as the division left it: the sample's one range of five rows per survey
    // interval (Next numbers it as rows), first snapshot, a generation and its snapshot, then
    // Next.
    TMeshGenerateInfo& info = *project->SurEdit->GenerateInfo;
    info.SplitID = {project->MeshData->Count()};
    info.Split = {5};
    WizardStep = 2;
    project->TakeSnapshot();
    project->SnapshotIndex = project->SnapshotCount = 1;
    if (!project->RegenerateGrid(0))
        return false;
    project->TakeSnapshot();
    project->SnapshotIndex = project->SnapshotCount = 2;
    project->StepFirstSnapshot = 1;
    WizardStep = 3;
    return true;
}

void PlanViewFixture::showPlan()
{
    host = std::make_unique<TfrmPlanHost>(project.get());
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    host->ShowPlan();
}

QPoint PlanViewFixture::nodePixel(int i, int j) const
{
    // Nodes are numbered row by row, NJ to a row: with NJ = 13, node (2, 3) is 3 + 2 * 13 = 29.
    return project->NodeToImagePoint(j + i * project->CalcData->NJ);
}

void PlanViewFixture::clickImage1(const QPoint& p, Qt::MouseButton button)
{
    // The pointer first stops one pixel aside, so it really moves onto p before the press.
    QTest::mouseMove(host->Image1, p + QPoint(1, 0));
    QTest::mouseMove(host->Image1, p);
    QTest::mouseClick(host->Image1, button, Qt::NoModifier, p);
}

void PlanViewFixture::grab(const QString& name)
{
    QDir().mkpath(VEKS_SCREENS_DIR);
    host->grab().save(QString(VEKS_SCREENS_DIR) + "/" + name);
}

void GrabScreenOf(QWidget& window, const QString& name)
{
    QDir().mkpath(VEKS_SCREENS_DIR);
    window.grab().save(QString(VEKS_SCREENS_DIR) + "/" + name);
}

int CountColour(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Rows are read as 32-bit pixels, so the image must have such a format. The mask drops
        // alpha.
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            n += (row[x] & 0xFFFFFF) == (colour & 0xFFFFFF);
    }
    return n;
}

QRect InkBox(const QImage& image)
{
    // Uniting a null rectangle with another gives the other, so the first inked pixel starts the
    // box and a white image returns an empty one.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] & 0xFFFFFF) != 0xFFFFFF)
                box |= QRect(x, y, 1, 1);
    }
    return box;
}

int CountSectionHeaders(const QString& sectionFile)
{
    QStringList lines;
    // -1 keeps an unreadable file apart from one without sections.
    if (!readTextLines(sectionFile, lines))
        return -1;
    int n = 0;
    // The data lines of a section start with a comma, so what remains is its header.
    for (const QString& line : lines)
        n += !line.isEmpty() && !line.startsWith(',');
    return n;
}

// An unreadable file makes this false, so two missing files never count as equal.
bool SameBytes(const QString& a, const QString& b)
{
    QByteArray x, y;
    return readBytes(a, x) && readBytes(b, y) && x == y;
}
