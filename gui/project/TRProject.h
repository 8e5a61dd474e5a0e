#pragma once

#include "DurableFile.h"
#include "ProcessService.h"
#include "TRSurEdit.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class PlanTransform;
class TMeshGenerateInfo;
class TPlotDocument;
class TRCalcData;
class TRDataUndoItem;
class TRMeshData;
class TRMeshDataItem;
class TRParamData;
class TRParamList;
class TVeksPlugin;

// A plan point of the grid generator's work list.
struct TSplinePoint {
    long double x = 0;
    long double y = 0;
};

// The run batch last started: the program that was started (the script itself, or a terminal
// that runs it and may return at once) and the script, which writes its id when it begins.
struct TBatchProcess {
    ProcessIdentity Launcher;
    ProcessIdentity Script;
    QString ScriptPath;
    QString PidFile;            // <engine>.pid in the engine folder
    bool ScriptSeen = false;    // the script wrote its id
    int64_t LauncherEndedMs = 0;   // when the launcher was first found ended [ms since epoch]
    std::vector<int> Queue;        // the cases the batch runs
};

// The one project document of VekS: the project file <name>.vek, its data folder <name>.file
// with the river data, settings and case folders, the plug-in lists and the plot document.
// The main window creates one at start and frees it at exit; every window holds a pointer.
class TRProject {
public:
    TRProject();
    ~TRProject();
    TRProject(const TRProject&) = delete;
    TRProject& operator=(const TRProject&) = delete;

    QString CalcCur;                 // caption of the current engine
    int64_t LogViewerProcess = 0;    // log window on a case's Solver.txt
    bool CasesInUse = false;         // the wizard reached the case step: Save writes the cases
    std::unique_ptr<TRSurEdit> SurEdit;
    std::unique_ptr<TRMeshData> MeshData;
    std::unique_ptr<TRMeshData> DivideMeshData;
    std::unique_ptr<TRCalcData> CalcData;
    std::unique_ptr<TRCalcData> VerticCalcData;
    std::unique_ptr<TRParamList> ParamList;
    std::unique_ptr<TRDataUndoItem> DataUndo;
    std::unique_ptr<TPlotDocument> PlotLib;
    std::unique_ptr<TVeksPlugin> CalcPlugins;   // engines
    std::unique_ptr<TVeksPlugin> PostPlugins;   // result display tools
    std::unique_ptr<TVeksPlugin> PrePlugins;    // edit and grid display tools
    QString Author;          // project file line 1
    QString CreateDate;      // line 2
    QString Comment;         // line 5: comment lines as comma text
    QString EngineCaption;   // line 3
    QString EngineExeName;   // line 4: program file name of the project's engine
    QString ProjectFile;     // full path of <name>.vek
    QString DataDir;         // <name>.file/ with a trailing "/"
    QString SystemComment;
    QString ProgramDir;      // program folder with a trailing "/"
    QString LookUpDir;
    double OverViewRotation = 45.0;   // bird's-eye rotation [deg]
    int32_t LiverMeshArea = 10;
    int32_t MeshGeneraterSelect = 0;
    int32_t AttrPointMax = 9;
    int32_t PageLines = 58;
    int32_t PageLine = 1;
    int32_t LinePitch = 5;
    int32_t ListTextHeight = 4;
    TBackImageList BackImageList;
    QStringList SymbolList;
    QString UnzipFolder;
    QString ZipFile;
    QString TempDir;         // snapshot folder
    QString WorkDir;         // folder of the generator's work files (the program folder)
    bool SnapshotTaken = false;
    int32_t SnapshotIndex = 0;
    int32_t SnapshotCount = 0;
    int32_t StepFirstSnapshot = 0;
    int32_t PlanRedoSteps = 0;
    int32_t DivideRedoSteps = 0;
    int32_t DivideUndoSteps = 0;
    std::vector<TSplinePoint> SplinePoints;
    TBatchProcess BatchProcess;
    int32_t DistanceUnit = 0;   // 0 km, 1 m for the plan view's distance labels
    std::vector<int32_t> SavedSplitID;
    std::vector<int32_t> SavedSplit;
    std::vector<int32_t> SavedBlock;
    int32_t SavedSplitNum = 0;
    int32_t SavedBlockNum = 0;
    int32_t RunCaseIndex = 0;
    bool RedirectOutput = false;
    bool CancelFlag = false;    // the user cancelled the engine question; the caller clears it
    PlanTransform* PlanView = nullptr;   // the plan view's transform, not owned

    // The document.
    void New();
    // Leaves no project behind: the document as New leaves it, without a path, with every
    // modified mark cleared, so that nothing of the closed project is written afterwards.
    void CloseProject();
    void ReadProjectFile(const QString& path);
    // Opens a project; false when it could not be loaded (errors were shown) or was cancelled
    // (CancelFlag set; also when another instance holds the project). A save that was killed
    // midway is finished first.
    bool Open(const QString& path);
    // Writes the project file and the data folder (mode 1: save as a new project) as one
    // commit, the project file last. On failure nothing is replaced, one error names every
    // file that could not be written and the modified flags stay set.
    bool Save(const QString& path, int mode);
    void SelectEngine(const QString& caption);
    bool IsModified() const;
    QString GetCalcCur() const { return CalcCur; }
    void SaveSplitState();
    void RestoreSplitState();

    // Copies and shell operations.
    bool CopyIntoDataDir(const QString& source, const QString& targetName = QString());
    // Removes a file of the data folder named by its bare name; false when the name leaves the
    // folder, the file is a link or lies elsewhere, or it could not be removed.
    bool DeleteDataFile(const QString& name) const;
    bool CopyFileBlockwise(const QString& source, const QString& target);
    bool CopyFile(const QString& source, const QString& destination);
    bool ShellCopy(const QString& source, const QString& target, uint16_t flags);
    bool ShellDelete(const QString& path, uint16_t flags);
    // Fills SectionArrays from a section CSV; false (with an error shown) when it is unreadable
    // or damaged.
    bool ReadSectionArrays(const QString& path);

    // Background images (BackImage.csv).
    bool ReadBackImages(const QString& path);
    bool SaveBackImages(const QString& path);
    void ClearBackImages() { BackImageList.clear(); }

    // System settings file (plug-in lists and [System]).
    void ReadSystemIni(const QString& path);
    bool WriteSystemIni(const QString& path);
    QString SystemIniPath;   // the file WriteSystemIni rewrites when an engine is switched

    // Attribute definitions from the current engine's attribute file.
    void LoadAttrDefs();
    void LoadVerticAttrDefs();

    // Grid generation, section insertion and snapshots (in the generator's sources).
    bool RegenerateGrid(uint8_t mode);
    bool GenerateGrid(const TMeshGenerateInfo& info);
    bool BuildGrid(const TMeshGenerateInfo& info);
    void RefineUniform();
    void RefinePerRange(const std::vector<int32_t>& SplitID, const std::vector<int32_t>& Split);
    void ApplyObjectElevations();
    bool WriteMeshGenerateIni(const TMeshGenerateInfo& info);
    int GridRowOfSection(int s) const;
    int SectionOfGridRow(int r) const;
    QPoint NodeToImagePoint(int node) const;
    int NearestNode(int x, int y) const;
    double DistanceAtPoint(int x, int y) const;
    TRMeshDataItem* InsertSectionAt(double x);
    TRMeshDataItem* InsertSectionBetween(double d1, double d2);
    void TakeSnapshot();
    void SnapshotBack();
    void SnapshotForward();

    // Run batch and process functions (TRProjectRun.cpp). The program body sets the log window.
    std::function<void(const QString& path)> ShowLogWindow;
    // Grace after the launcher's end while the script has not yet written its id [ms].
    static int RunGraceMs;
    // Regenerates and writes the grid, the settings files, Dmy and the script at batchPath,
    // and starts it when start is true. False after an error box naming what failed; the cases
    // are marked computed only after success.
    bool RunCases(const QString& batchPath, const std::vector<TRParamData*>& queue, bool start);
    bool WriteEngineSetFile(int caseIndex, const QString& path);
    // True while the batch last started runs.
    bool BatchActive();
    // After the batch ended: a case stays computed only when its engine ended with status 0;
    // the others are marked not computed and one error box names each with its status and
    // the engine's message. False when one failed.
    bool FinishRun();
    // How the engine's run in the case folder ended, from the status and standard error it
    // left there: true for status 0; else false with the status ("-" when there is none) and
    // the start of the engine's message in failure. Reads no more than it shows.
    static bool EngineEndedWell(const QString& caseDir, QString& failure);
    void ShowSolverLog(int caseIndex);
    void ShowSolverTxt(int caseIndex);
    // The case's folder in the data folder, with a trailing "/".
    QString CaseDir(int caseIndex) const;
    // Opens a document with the desktop's opener; nothing for an empty name.
    void ShellOpen(const QString& file);

    // Hand-over files of the display tools (TRProjectPost.cpp); n is the 1-based case number.
    // Each gives false with the path or error in *failed when it could not be written.
    bool WritePostIni(const QString& toolPath, int n, QString* failed = nullptr);
    bool WritePostNewIni(const QString& toolPath, int n, QString* failed = nullptr);
    bool WriteDanmenPostIni(const QString& path, int n, QString* failed = nullptr);
    bool WriteDistanceFileTo(const QString& path, int n, QString* failed = nullptr);
    bool WriteDistanceFile();
    bool WritePreIni();

    // Lets another instance open the project this object holds.
    void ReleaseProjectLock() { ProjectLock.release(); }
    // The program folder's work files belong to this instance (their lock is held); without it
    // they are neither removed nor copied into a project.
    bool WorkFilesHeld() const { return WorkLock.held(); }
    // Listings on the plot document (TRProjectListing.cpp): a page with its paper form and
    // title, and a text file listed on as many pages as it takes.
    void NewListingPage(const QString& title);
    void PrintTextFile(const QString& path, const QString& title);

private:
    bool WriteProjectFile(QString* failed);
    // Deletes the generator's work files of the program folder, unless another instance
    // holds them.
    void RemoveWorkFiles();
    bool SaveFiles(int mode, QStringList& failed);
    // Takes the lock of the project at path into lock (nothing when this object holds it
    // already); false, after an error box, when another instance holds it.
    bool LockProject(const QString& path, veks::files::FileLock& lock);

    veks::files::FileLock WorkLock;      // the program folder's work files
    veks::files::FileLock ProjectLock;   // the open project
    QString DataFile(const QString& name) const { return DataDir + name; }
};
