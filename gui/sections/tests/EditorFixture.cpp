/*
 * Builds a throwaway project in temporary folders for the editor tests and drives its windows with
 * synthetic keyboard and mouse input. SetUp points the process-wide program and language folders
 * at those temporary folders before it creates the project, and TearDown undoes this. A test then
 * calls one of the loaders, which fill the project's sections, set the grid division and
 * regenerate the grid, and only after that opens a window, which gets wired to the fixture's
 * project, timer, unit box and call recorder. The remaining helpers type, drag, take screenshots
 * and fingerprint folders.
 */
#include "EditorFixture.h"

#include "DrawMeshFields.h"
#include "LangText.h"
#include "ProgramDir.h"
#include "StringGrid.h"
#include "TMeshGenerateInfo.h"
#include "TRMeshData.h"
#include "TextFile.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

namespace {

// Folders are created as the walk meets them, because QFile::copy does not create missing ones.
void CopyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString target = to + "/" + QDir(from).relativeFilePath(it.filePath());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(it.filePath(), target);
    }
}

// `button` is the one that changed and `buttons` those still held afterwards: a drag passes
// NoButton with the left one held, a release the left one with none held. sendEvent delivers
// directly, so the widget has handled the event when this returns.
void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

}  // namespace

void EditorTest::SetUp()
{
    for (const char* name : {"Japanese.ini", "EngLish.ini"})
        QFile::copy(QStringLiteral(VEKS_INSTALL_DATA_DIR "/") + name, languageDir.filePath(name));
    writeTextLinesCrLf(languageDir.filePath("EJSel.ini"), {"[Language]", "Select=0"});
    SetLanguageFolder(languageDir.path());
    // Read before the override below, so that TearDown can restore it for whatever runs next in
    // the process.
    m_savedProgramDir = ProgramDir();
    SetProgramDir(programDir.path());
    messages = std::make_unique<ScriptedMessageService>();
    project = std::make_unique<TRProject>();
    // The trailing slash matters: Work() appends the file name with no separator of its own.
    project->ProgramDir = project->WorkDir = programDir.path() + "/";
    unitBox.addItems({"km", "m"});
    lockTimer.setSingleShot(true);
    lockTimer.setInterval(500);
    // These drawing settings are shared by the whole process; resetting them here and in TearDown
    // keeps one test's changes out of the next.
    DrawMeshFields() = TDrawMeshFields{};
}

void EditorTest::TearDown()
{
    // The editor goes first because it holds a plain pointer to the project.
    editor.reset();
    project.reset();
    messages.reset();
    DrawMeshFields() = TDrawMeshFields{};
    SetLanguageFolder(QString());
    SetProgramDir(m_savedProgramDir);
}

// Makes a single division from the first section to the last, so the sections must be loaded
// already. Block gets one entry per pair of neighbouring flagged points of section 0: flags on the
// two ends alone give one entry, and fewer flags still give one.
void EditorTest::SetDivision(int rowsPerInterval)
{
    TMeshGenerateInfo& info = *project->SurEdit->GenerateInfo;
    const int n = project->MeshData->Count();
    int flags = 0;
    for (const TRMeshDataPoint& p : project->MeshData->GetItem(0)->Points)
        flags += p.Flag != 0 ? 1 : 0;
    info.SetSplitNum(1);
    info.SplitID = {n};
    info.Split = {rowsPerInterval};
    info.SplitP1 = {project->MeshData->GetItem(0)->Distance};
    info.SplitP2 = {project->MeshData->GetItem(n - 1)->Distance};
    info.Block.assign(std::size_t(std::max(flags - 1, 1)), 3);
}

// The sections are built in a separate object, saved as CSV and read back, so the project receives
// them through its own loader. Each point count must be at least 2, because the spacing divides by
// n - 1. A failed ASSERT leaves only this function; the calling test goes on.
void EditorTest::LoadSections(const std::vector<int>& pointCounts, double spacing)
{
    TRMeshData sections;
    for (std::size_t s = 0; s < pointCounts.size(); ++s) {
        TRMeshDataItem* item = sections.AddSection(spacing * double(s));
        const int n = pointCounts[s];
        item->ResetPoints(n);
        for (int i = 0; i < n; ++i) {
            TRMeshDataPoint& p = item->Points[std::size_t(i)];
            p.Lateral = 50.0 * i / (n - 1);
            // Distance in points from the nearer end. Six points give 0, 1, 2, 2, 1, 0, hence
            // elevations 10, 6, 4, 4, 6, 10; longer sections only widen the 4 m bed.
            const double edge = std::min(i, n - 1 - i);
            p.Elevation = edge == 0 ? 10.0 : edge == 1 ? 6.0 : 4.0;
            p.Roughness = 0.03;
        }
        item->Points.front().Flag = 1;
        item->Points.back().Flag = 2;
        item->X1 = 0;
        item->Y1 = 100.0L * s;
        item->X2 = 50;
        item->Y2 = 100.0L * s;
        item->MinLateral = 0;
        item->MaxLateral = 50;
    }
    const QString file = dataDir.filePath("Sections.csv");
    ASSERT_TRUE(sections.SaveToCsv(file, 0));
    project->MeshData->NoErrorLog = true;
    ASSERT_TRUE(project->MeshData->LoadFromFile(file, 0));
    // Takes its section count and distances from the project, so it belongs after the load and
    // before the regeneration.
    SetDivision(1);
    // One section makes no grid; the working file is then the sections alone.
    if (pointCounts.size() < 2)
        ASSERT_TRUE(project->MeshData->SaveToCsv(Work("Surface.csv"), 1));
    else
        ASSERT_TRUE(project->RegenerateGrid(0));
}

void EditorTest::LoadFourSections()
{
    LoadSections({6, 6, 6, 6});
}

void EditorTest::LoadSample()
{
    // Working on a copy keeps the bundled sample unchanged, whatever a test saves into the folder.
    CopyTree(QStringLiteral(VEKS_SAMPLE_DIR), dataDir.path());
    project->MeshData->NoErrorLog = true;
    ASSERT_TRUE(project->Open(dataDir.filePath("Sample.vek")));
    ASSERT_EQ(project->MeshData->Count(), 10);
    SetDivision(1);
    ASSERT_TRUE(project->RegenerateGrid(0));
    // Messages raised while opening and regenerating are dropped, so a test counts only its own.
    messages->asked.clear();
}

// The callbacks capture the fixture and only record each call, so a wired window must not outlive
// it.
void EditorTest::Wire(TfrmYokodanEdit& window)
{
    window.Project = project.get();
    window.TimerX = &lockTimer;
    window.UnitBox = &unitBox;
    window.ViewFlag = [this] { ++plan.viewFlag; };
    window.ClearMesh = [this] { ++plan.clearMesh; };
    window.RedrawAll = [this] { ++plan.redrawAll; };
    window.HighlightSection = [this](int s) { plan.highlighted.push_back(s); };
}

void EditorTest::OpenEditor(int curSection)
{
    editor = OpenWindow<TfrmYokodanEdit>(curSection);
}

void EditorTest::GrabWidget(QWidget* window, const QString& name)
{
    QDir().mkpath(QStringLiteral(VEKS_SCREENS_DIR));
    window->grab().save(QStringLiteral(VEKS_SCREENS_DIR "/") + name);
}

void EditorTest::Grab(const QString& name)
{
    GrabWidget(editor.get(), name);
}

// Comparing the maps from before and after an action shows files added, removed or changed. Keys
// are full paths; a file that cannot be opened is left out.
std::map<QString, QByteArray> EditorTest::FolderState(const QString& folder)
{
    std::map<QString, QByteArray> state;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            state[path] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }
    return state;
}

const TRMeshDataPoint& EditorTest::ProjectPoint(int s, int i) const
{
    return project->MeshData->GetItem(s)->Points[std::size_t(i)];
}

void EditorTest::TypeIntoCell(int col, int row, const QString& text)
{
    TypeIntoGrid(editor->StringGrid1, col, row, text);
}

// The first character goes to the grid, which opens the in-place editor; the rest goes to that
// editor. For "12.5" the grid gets "1" and the editor "2.5". The text must not be empty, since no
// key would then open the editor.
void EditorTest::TypeIntoGrid(StringGrid* grid, int col, int row, const QString& text)
{
    ASSERT_TRUE(grid->SetCurrentCell(col, row));
    QTest::keyClicks(grid, text.left(1));
    QLineEdit* inplace = grid->InplaceEditor();
    ASSERT_NE(inplace, nullptr);
    QTest::keyClicks(inplace, text.mid(1));
    QTest::keyClick(inplace, Qt::Key_Return);
    // The editor closes from the event loop.
    QCoreApplication::processEvents();
}

void EditorTest::Press(QWidget* w, QPoint at)
{
    SendMouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
}

void EditorTest::Move(QWidget* w, QPoint at)
{
    SendMouse(w, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
}

void EditorTest::Release(QWidget* w, QPoint at)
{
    SendMouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// Gives the point's position from the chart's computed points, so the editor must be open.
// Fractions are cut, not rounded: 120.9 becomes 120.
QPoint EditorTest::PointPixel(int i) const
{
    const TChartPoint& p = editor->Chart.SectionPts[std::size_t(i)];
    return QPoint(int(p.X), int(p.Y));
}
