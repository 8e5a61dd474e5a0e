#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QListWidget;
class QPushButton;
class QTimer;
class TRProject;

// The run dialog: the cases without results, the run queue built from them, and the commands
// that write the run batch and start it. Made at start-up; the main window hands it its
// run-end and Solver.txt timers and its lock at its first show.
class TfrmCompDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCompDlg(TRProject& project, QWidget* parent = nullptr);

    std::function<void(TfrmCompDlg* sender)> OnCloseReturn;
    QTimer* RunEndTimer = nullptr;
    QTimer* SolverTxtTimer = nullptr;

    void FormShow();
    void Button1Click();   // run
    void Button2Click();   // close
    void Button3Click();   // add to the queue
    void Button4Click();   // remove from the queue
    void Button5Click();   // up
    void Button6Click();   // down
    void Button7Click();   // write the batch only
    void DoCloseReturn();

    // The batch the current engine's runs use: its program path with ".sh".
    QString BatchPath() const;

    QListWidget *ListView1, *ListView2;
    QCheckBox* CheckBox1;
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6, *Button7;

private:
    QString text(const char* key) const;
    bool engineMissing();
    bool writeBatch(bool start);
    void moveQueued(int step);

    TRProject& m_project;
};
