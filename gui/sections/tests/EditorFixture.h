#pragma once

#include "MessageService.h"
#include "TRMeshDataPoint.h"
#include "TRProject.h"
#include "TfrmYokodanEdit.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

// The plan view as the editor sees it: counts and arguments of its calls.
struct RecordingPlan {
    int viewFlag = 0;
    int clearMesh = 0;
    int redrawAll = 0;
    std::vector<int> highlighted;
    int calls() const { return viewFlag + clearMesh + redrawAll + int(highlighted.size()); }
};

// A project whose program folder is a temporary folder, with the installed language files, and
// the survey-section editor on it, wired to a recording plan, a lock timer and a unit box.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Four sections of six points (laterals 0..50, a valley 10/6/4/4/6/10 m, flags 1 and 2 on
    // the end points), the working files made by a regeneration.
    void LoadFourSections();
    // A copy of the bundled sample project, regenerated without refinement.
    void LoadSample();
    // Sections from a list of point counts, all alike otherwise, `spacing` km apart.
    void LoadSections(const std::vector<int>& pointCounts, double spacing = 0.1);
    void SetDivision(int rowsPerInterval);
    // Creates and shows the editor on the project's current section number.
    void OpenEditor(int curSection);
    void Grab(const QString& name);
    // Fills a window's project, timer, unit box and plan calls as the main window does.
    void Wire(TfrmYokodanEdit& window);
    // Creates, wires and shows a window on the project's current section number.
    template <class Window>
    std::unique_ptr<Window> OpenWindow(int curSection)
    {
        project->SurEdit->CurSection = curSection;
        auto window = std::make_unique<Window>();
        Wire(*window);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }
    static void GrabWidget(QWidget* window, const QString& name);
    // Every file under a folder with a hash of its bytes.
    static std::map<QString, QByteArray> FolderState(const QString& folder);

    QString Work(const char* name) const { return project->ProgramDir + name; }
    // Point i of project section s.
    const TRMeshDataPoint& ProjectPoint(int s, int i) const;
    // Selects the cell of the editor's grid, types the text into it and presses Enter.
    void TypeIntoCell(int col, int row, const QString& text);
    static void TypeIntoGrid(StringGrid* grid, int col, int row, const QString& text);
    // Mouse events on a widget, in its own coordinates.
    static void Press(QWidget* w, QPoint at);
    static void Move(QWidget* w, QPoint at);
    static void Release(QWidget* w, QPoint at);
    QPoint PointPixel(int i) const;

    QTemporaryDir programDir;
    QTemporaryDir languageDir;
    QTemporaryDir dataDir;
    std::unique_ptr<ScriptedMessageService> messages;
    std::unique_ptr<TRProject> project;
    std::unique_ptr<TfrmYokodanEdit> editor;
    QTimer lockTimer;
    QComboBox unitBox;
    RecordingPlan plan;

private:
    QString m_savedProgramDir;
};
