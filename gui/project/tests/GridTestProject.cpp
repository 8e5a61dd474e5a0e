/*
 * Builds and removes the surroundings a grid test needs: language files and a program folder in
 * temporary directories, and a project with three sections loaded from a fixture. SetUp redirects
 * the global language and program folders before it creates the project, and TearDown destroys the
 * project before it puts them back. The default division set at the end of SetUp can be replaced
 * by a test through setDivision.
 */
#include "GridTestProject.h"

#include "GridWorkData.h"
#include "LangText.h"
#include "ProgramDir.h"
#include "RiverTestSupport.h"
#include "TMeshGenerateInfo.h"
#include "TRCalcData.h"
#include "TRMeshData.h"
#include "TextFile.h"

#include <QDir>

#include <cmath>

QPoint LinearPlanTransform::CsvPtToImgPt(double x, double y) const
{
    // The point (10, 20) becomes pixel (30, 460), and the inverse below returns (10, 20).
    // Fractions of a pixel are cut off, so other points come back up to half a metre away.
    return QPoint(int(std::trunc(x * 2 + 10)), int(std::trunc(500 - y * 2)));
}

QPointF LinearPlanTransform::ImgPtToCsvPt(int x, int y) const
{
    return QPointF((x - 10) / 2.0, (500 - y) / 2.0);
}

void GridProjectTest::SetUp()
{
    const QStringList texts{"[Rprj]", "str22=The section could not be inserted.",
                            "str23=Roughness", "str24=Erodible", "str25=Division",
                            "[Rdata]", "str18=Roughness", "str24=Erodible",
                            "[meshGenerate]", "str1=The grid could not be generated."};
    writeTextLinesCrLf(languageDir.filePath("EngLish.ini"), texts);
    writeTextLinesCrLf(languageDir.filePath("Japanese.ini"), texts);
    writeTextLinesCrLf(languageDir.filePath("EJSel.ini"), {"[Language]", "Select=1"});
    SetLanguageFolder(languageDir.path());
    // The program folder is global to the process, so the previous one is kept for TearDown;
    // otherwise later tests would see a deleted directory.
    m_savedProgramDir = ProgramDir();
    SetProgramDir(programDir.path());

    messages = std::make_unique<ScriptedMessageService>();
    project = std::make_unique<TRProject>();
    project->ProgramDir = project->WorkDir = programDir.path() + "/";
    // The project gets a plain pointer to a fixture member and does not own it.
    project->PlanView = &plan;
    const QString sections = CopyFixture("gridgen/ThreeSections.csv", programDir.path());
    const QString data = programDir.filePath("Sections.csv");
    QFile::rename(sections, data);
    project->MeshData->NoErrorLog = true;
    ASSERT_TRUE(project->MeshData->LoadFromFile(data, 0));
    ASSERT_EQ(project->MeshData->Count(), 3);
    project->DivideMeshData->NoErrorLog = true;
    project->DivideMeshData->LoadFromFile(data, 0);
    GridWorkData::setGeneratorAttrDefs(*project->CalcData);
    setDivision({3}, {1}, {4});
}

void GridProjectTest::TearDown()
{
    // The project goes first, while the plan view, the message service and the folders it works
    // with still exist.
    project.reset();
    messages.reset();
    SetLanguageFolder(QString());
    SetProgramDir(m_savedProgramDir);
}

void GridProjectTest::setDivision(const std::vector<int32_t>& splitIDs,
                                  const std::vector<int32_t>& splits,
                                  const std::vector<int32_t>& blocks)
{
    TMeshGenerateInfo& info = *project->SurEdit->GenerateInfo;
    // Must come first: it sizes SplitP1 and SplitP2, which the loop below writes by index. All
    // three range lists need one entry per range.
    info.SetSplitNum(int32_t(splits.size()));
    info.SplitID = splitIDs;
    info.Split = splits;
    info.Block = blocks;
    for (std::size_t r = 0; r < splits.size(); ++r) {
        info.SplitP1[r] = 0.0;
        info.SplitP2[r] = 0.2;
    }
}
