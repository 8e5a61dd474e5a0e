/*
 * Runs the project's grid generator on a scratch copy of the sample's sections, overwrites the
 * node attributes and saves the result as the sample grid. The program folder is shared state, so
 * it is pointed at a temporary directory for the run and put back afterwards. Failures inside the
 * run set the reason and leave ok false instead of returning, so that the restore is reached.
 */
#include "SampleGrid.h"

#include "GridWorkData.h"
#include "MessageService.h"
#include "ProgramDir.h"
#include "TMeshGenerateInfo.h"
#include "TRCalcData.h"
#include "TRMeshData.h"
#include "TRProject.h"
#include "TRSurEdit.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

constexpr int kRowsPerInterval = 5;
constexpr int kRevettedColumns = 4;  // columns from end 2 (the outer, right bank)
constexpr int kPlainColumns = 3;     // floodplain columns at either end
constexpr double kRoughChannel = 0.030;
constexpr double kRoughPlain = 0.040;

}  // namespace

bool MakeSampleGrid(const QString& sampleDir, const QString& outPath, QString* reason)
{
    // The generator keeps its work files in the program folder: use a scratch one, and answer
    // its questions without a person.
    QTemporaryDir work;
    if (!work.isValid()) {
        *reason = "no temporary folder";
        return false;
    }
    ScriptedMessageService messages;
    const QString savedProgramDir = ProgramDir();
    SetProgramDir(work.path());

    bool ok = false;
    {
        // The project lives in this inner block, so it is destroyed while the scratch folder is
        // still the program folder.
        TRProject project;
        project.ProgramDir = project.WorkDir = work.path() + "/";
        project.MeshData->NoErrorLog = true;
        // The sections are read from a copy: nothing of this run may land in the sample.
        const QString sections = work.filePath("SampleSurface.csv");
        if (!QFile::copy(sampleDir + "/Sample.file/Surface.csv", sections)
            || !project.MeshData->LoadFromFile(sections, 0) || project.MeshData->Count() < 2) {
            *reason = "the sample's Surface.csv cannot be read";
        } else {
            const int count = project.MeshData->Count();
            TMeshGenerateInfo& info = *project.SurEdit->GenerateInfo;
            // One range covers the whole reach, from the first section's distance to the last
            // one's. The check above ensures at least two sections, hence one interval to divide.
            info.SetSplitNum(1);
            info.SplitID = {count};
            info.Split = {kRowsPerInterval};
            info.SplitP1 = {project.MeshData->GetItem(0)->Distance};
            info.SplitP2 = {project.MeshData->GetItem(count - 1)->Distance};
            info.Block = {3, 7, 3};
            GridWorkData::setGeneratorAttrDefs(*project.CalcData);
            if (!project.RegenerateGrid(0)) {
                *reason = messages.asked.empty() ? QString("the generator refused the sections")
                                                 : messages.asked.back().text;
            } else {
                // Captions as the Japanese language file names the two fixed attributes.
                TRCalcData& grid = *project.CalcData;
                grid.AttrDefs[0].Caption = QStringLiteral("粗度係数");
                grid.AttrDefs[1].Caption = QStringLiteral("河床変動の有無");
                for (int r = 0; r < grid.NI; ++r) {
                    for (int c = 0; c < grid.NJ; ++c) {
                        TRCalcDataUnit& u = *grid.GetUnitByIJ(r, c);
                        // Blocks of 3, 7 and 3 steps make 13 steps and so 14 columns: 0 to 2 and
                        // 11 to 13 are floodplain, 3 to 10 channel.
                        const bool plain = c < kPlainColumns || c >= grid.NJ - kPlainColumns;
                        u.Attr[0] = plain ? kRoughPlain : kRoughChannel;
                        // Columns 0 to 3 get 0, so the fixed strip takes in the three floodplain
                        // columns at that end and the first channel column.
                        u.Attr[1] = c < kRevettedColumns ? 0.0 : 1.0;
                    }
                }
                // QFile::copy refuses to replace an existing file, so the old rows must go first.
                // Nothing is removed until a new grid has been generated.
                QFile::remove(outPath);
                const QString rows = QFileInfo(outPath).path() + "/calcdata.csv";
                QFile::remove(rows);
                ok = grid.SaveToFile(outPath) &&
                     QFile::copy(project.ProgramDir + "calcdata.csv", rows);
                if (!ok)
                    *reason = "cannot write " + outPath + " and " + rows;
            }
        }
    }
    SetProgramDir(savedProgramDir);
    return ok;
}
