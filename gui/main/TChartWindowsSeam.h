#pragma once

class QComboBox;
class QString;
class QTimer;
class TPlanViewSeam;
class TRProject;

// What the main window and the plan view need of the survey-section viewer and of the
// computational-section editor and viewer (windows TfrmYokodanView, TfrmCalcdataEdit and
// TfrmCalcdataView, named by class): their project, lock timer, km/m box and plan calls, their
// resets, the editor's undo reset, and showing one on the project's current section. Made by the
// program body over the windows of the window set.
class TChartWindowsSeam {
public:
    virtual ~TChartWindowsSeam() = default;

    virtual void Bind(TRProject& project, QTimer* TimerX, QComboBox* ComboBox4,
                      TPlanViewSeam* plan) = 0;
    // FormCreate of the window of that class; other names do nothing.
    virtual void FormCreate(const QString& className) = 0;
    // UndoClear of the computational-section editor.
    virtual void UndoClear() = 0;
    // Shows the window of that class on the project's current section; an open one shows it
    // again.
    virtual void Open(const QString& className) = 0;
    virtual bool IsOpen(const QString& className) = 0;
    // After a section operation on the plan: the open windows show the sections again, the
    // computational-section editor reading its files anew. False when none is open.
    virtual bool Refresh() = 0;
};
