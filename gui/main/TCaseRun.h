#pragma once

#include "TCaseRunSeam.h"

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>

class QWidget;
class TLogViewer;
class TfrmCompCase;
class TfrmCompDlg;
class TfrmOutCase;

// The case runner of the main window: the case tree, the run dialog with its lock and timers,
// the engine log windows and the result display command. The program body makes it and gives
// it the viewer opener.
class TCaseRun : public QObject, public TCaseRunSeam {
    Q_OBJECT
public:
    // Opens a viewer window owned by the main window on a plot file under a caption, which
    // reports its closing to TfrmMain::ViewerClosed; the window, or nullptr.
    using ViewerOpener =
        std::function<QWidget*(const QString& plotFile, const QString& caption, TfrmMain& owner)>;
    ViewerOpener OpenViewer;

    TCaseRun();
    ~TCaseRun() override;

    void Bind(TfrmMain& main, TRProject& project, QTimer* RunEndTimer,
              QTimer* SolverTxtTimer) override;
    bool BatchActive() override;
    void LockForRun() override;
    void TimerXTimer() override;
    void Timer4Timer() override;
    void Timer5Timer() override;
    void ShowCaseTree() override;
    void ShowRunDialog() override;
    void ShowResult(int tool) override;
    void CloseCaseTree() override;
    bool RefreshLog(const QString& path) override;

    // The log window on that file, or nullptr when none was opened.
    TLogViewer* LogViewer(const QString& path) const;
    void ShowLog(const QString& path);

private:
    void setRunControls(bool enabled);
    void setSectionControls(bool enabled);
    QString mainText(int n) const;

    TfrmMain* m_main = nullptr;
    TRProject* m_project = nullptr;
    TfrmCompCase* m_tree = nullptr;
    TfrmCompDlg* m_dialog = nullptr;
    TfrmOutCase* m_outCase = nullptr;
    QTimer* m_runEnd = nullptr;
    QTimer* m_solverTxt = nullptr;
    bool m_savedUndo[6] = {};
    std::map<QString, std::unique_ptr<TLogViewer>> m_logs;
};
