// Numbered snapshots of the grid work files and the steps back and forward through them.

#include "TRProject.h"

#include "LangText.h"
#include "MessageService.h"
#include "PlanTransform.h"
#include "ProgramDir.h"
#include "Rprj.h"
#include "SnapshotFolder.h"
#include "SplitUndoLists.h"
#include "TMeshGenerateInfo.h"
#include "TRCalcData.h"
#include "TRMeshData.h"

#include <QFile>

namespace {

const QString SurfaceCsv = QStringLiteral("Surface.csv");
const QString CalcCsv = QStringLiteral("calcdata.csv");
const QString CalcTxt = QStringLiteral("calcdata.txt");

struct SnapshotFiles {
    QString calcCsv, calcTxt, surface;
};

SnapshotFiles snapshotFiles(const QString& folder, int n)
{
    return {JoinPath(folder, SnapshotFolder::calcCsvName(n)),
            JoinPath(folder, SnapshotFolder::calcTxtName(n)),
            JoinPath(folder, SnapshotFolder::surfaceName(n))};
}

// The work files of the generator in a folder: the work folder or the data folder.
SnapshotFiles workFiles(const QString& folder)
{
    return {folder + CalcCsv, folder + CalcTxt, folder + SurfaceCsv};
}

void removeAll(const SnapshotFiles& f)
{
    QFile::remove(f.calcCsv);
    QFile::remove(f.calcTxt);
    QFile::remove(f.surface);
}

bool allExist(const SnapshotFiles& f)
{
    return QFile::exists(f.calcCsv) && QFile::exists(f.calcTxt) && QFile::exists(f.surface);
}

void showSnapshotError(const QString& key, const QString& detail)
{
    ShowError(GetLangText(QStringLiteral("meshGenerate"), key) + QLatin1Char('\n') + detail,
              GenerateErrorCaption());
}

} // namespace

void TRProject::TakeSnapshot()
{
    TempDir = SnapshotFolder::path();
    const SnapshotFiles data = workFiles(DataDir);
    const SnapshotFiles work = workFiles(WorkDir);
    QString reason;
    if (!SnapshotFolder::prepare(TempDir, &reason)) {
        showSnapshotError(QStringLiteral("str9"), TempDir + QStringLiteral(": ") + reason);
        // Without snapshots the work files must still come from the project just opened.
        if (!SnapshotTaken && allExist(data) && CopyFile(data.calcCsv, work.calcCsv) &&
            CopyFile(data.calcTxt, work.calcTxt) && CopyFile(data.surface, work.surface))
            SnapshotTaken = true;
        return;
    }
    // The first snapshot after an open starts a new sequence; only snapshot files go.
    if (!SnapshotTaken)
        SnapshotFolder::removeSnapshots(TempDir);

    if (!allExist(data))
        return;

    const int n = SnapshotIndex;
    const SnapshotFiles snap = snapshotFiles(TempDir, n);
    removeAll(snap);

    const SnapshotFiles& source = SnapshotTaken ? work : data;
    if (!CopyFile(source.calcCsv, snap.calcCsv) || !CopyFile(source.calcTxt, snap.calcTxt) ||
        !CopyFile(source.surface, snap.surface))
        return;
    if (!SnapshotTaken) {
        // The first snapshot also seeds the work files from the data folder.
        const SnapshotFiles first = snapshotFiles(TempDir, 0);
        CopyFile(first.calcCsv, work.calcCsv);
        CopyFile(first.calcTxt, work.calcTxt);
        CopyFile(first.surface, work.surface);
    }
    ++SnapshotCount;
    ++SnapshotIndex;
    SnapshotTaken = true;
}

namespace {

// Puts the division settings of the current snapshot back, as the wizard step asks.
void restoreSplitSettings(TMeshGenerateInfo& info, int snapshotIndex)
{
    if (WizardStep == 1 || WizardStep == 2) {
        const int k = snapshotIndex - 1;
        if (k < 0 || k >= int(SplitUndoList.size()))
            return;
        const TUndoData& entry = SplitUndoList[std::size_t(k)];
        info.Block = entry.Block;
        info.SplitID = entry.SplitID;
        info.Split = entry.Split;
        info.SplitP1 = entry.SplitP1;
        info.SplitP2 = entry.SplitP2;
        info.SetSplitNum(entry.SplitNum);
        info.SetBlockNum(entry.BlockNum);
    } else if (WizardStep == 3) {
        const int k = snapshotIndex - 2;
        if (k < 0 || k >= int(SplitIDUndoList.size()))
            return;
        info.SplitID = SplitIDUndoList[std::size_t(k)].SplitID;
    }
}

// Copies snapshot n over the work files and reloads the sections and the grid from them.
void restoreSnapshotFiles(TRProject& project, int n)
{
    const SnapshotFiles snap = snapshotFiles(project.TempDir, n);
    const SnapshotFiles work = workFiles(project.WorkDir);
    removeAll(work);
    project.CopyFile(snap.calcCsv, work.calcCsv);
    project.CopyFile(snap.calcTxt, work.calcTxt);
    project.CopyFile(snap.surface, work.surface);
    project.MeshData->LoadFromFile(work.surface, 0);
    project.CalcData->LoadFromFile(work.calcTxt);
    // The restored sections are not those of the data folder: Save must write them.
    project.MeshData->Modified = true;
    if (project.PlanView)
        project.PlanView->ResetZoomAndRedraw();
}

// Goes to snapshot n, the step's index becoming index. The snapshot is checked before the work
// files are touched: a missing one is reported and leaves them as they were.
void stepToSnapshot(TRProject& project, int n, int index)
{
    if (project.TempDir.isEmpty())
        project.TempDir = SnapshotFolder::path();
    const SnapshotFiles snap = snapshotFiles(project.TempDir, n);
    if (!allExist(snap)) {
        showSnapshotError(QStringLiteral("str10"), snap.surface);
        return;
    }
    project.SnapshotIndex = index;
    restoreSplitSettings(*project.SurEdit->GenerateInfo, index);
    restoreSnapshotFiles(project, n);
}

} // namespace

void TRProject::SnapshotBack()
{
    const int a = SnapshotIndex;
    if (a < 2)
        return;
    const int n = WizardStep == 3 && a == 3 && OpenedFromTitle == 1 ? 0 : a - 2;
    stepToSnapshot(*this, n, a - 1);
}

void TRProject::SnapshotForward()
{
    stepToSnapshot(*this, SnapshotIndex, SnapshotIndex + 1);
}
