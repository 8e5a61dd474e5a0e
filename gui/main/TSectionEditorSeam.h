#pragma once

class QComboBox;
class QTimer;
class QWidget;
class TPlanViewSeam;
class TRProject;

// What the main window needs of the survey-section editor (window 35, frmYokodanEdit): its
// window, the project, the lock timer, the km/m box and the plan callbacks, and a rebuild from
// the project after each Open. Made by the program body.
class TSectionEditorSeam {
public:
    virtual ~TSectionEditorSeam() = default;

    virtual QWidget* Window() = 0;
    virtual void Bind(TRProject& project, QTimer* TimerX, QComboBox* ComboBox4,
                      TPlanViewSeam* plan) = 0;
    // Rebuilds the editor's layers, working copy and undo list from the project.
    virtual void FormCreate() = 0;

    // What the plan view asks of it: whether it is open; show it on the project's current
    // section; reload it as at its first show after a section operation.
    virtual bool IsOpen() = 0;
    virtual void Open() = 0;
    virtual void Refresh() = 0;
};
