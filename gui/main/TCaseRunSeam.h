#pragma once

class QString;
class QTimer;
class TRProject;
class TfrmMain;

// What the main window needs of the case tree, the run dialog and the result hand-over
// (windows 2, 7 and 15). Made by the program body.
class TCaseRunSeam {
public:
    virtual ~TCaseRunSeam() = default;

    // Gives the run dialog the run-end and Solver.txt timers and the main window's controls.
    virtual void Bind(TfrmMain& main, TRProject& project, QTimer* RunEndTimer,
                      QTimer* SolverTxtTimer) = 0;
    // True while a run batch is active (its exit code still 259).
    virtual bool BatchActive() = 0;
    virtual void LockForRun() = 0;
    virtual void TimerXTimer() = 0;
    virtual void Timer4Timer() = 0;   // run end
    virtual void Timer5Timer() = 0;   // Solver.txt refresh
    virtual void ShowCaseTree() = 0;      // mCompCaseClick
    virtual void ShowRunDialog() = 0;     // mCompDlgClick
    virtual void ShowResult(int tool) = 0;   // N3D1Click with the result tool's index
    virtual void CloseCaseTree() = 0;
    // Reloads the log window on that file; false when it is not open (closed by the user).
    virtual bool RefreshLog(const QString& path)
    {
        (void)path;
        return false;
    }
};
