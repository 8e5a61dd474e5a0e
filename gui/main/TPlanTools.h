#pragma once

#include <cstdint>
#include <memory>

class QButtonGroup;
class QLabel;
class TRProject;
class TSectionEditorSeam;
class TfrmAttrEdit;
class TfrmAttrSet;
class TfrmCalTable;
class TfrmHorzEdit;
class TfrmMain;
class TfrmMakeSectionHor;
class TfrmMakeSectionVer;
class TfrmSectionEdit;
class TfrmSetNumber;

// The plan's tool bar controllers on the main window: the plan tool bar (ToolBar2, ToolBar3)
// and the attribute tool bar (ToolBar5), the division and attribute dialogs of the window set,
// and the cross-division menu command. Made by the plan-view adapter when it binds; the
// controllers are children of the main window, the dialogs belong to the window set.
class TPlanTools {
public:
    TPlanTools(TfrmMain& main, TRProject& project, TfrmSectionEdit& plan);
    ~TPlanTools();
    TPlanTools(const TPlanTools&) = delete;
    TPlanTools& operator=(const TPlanTools&) = delete;

    TfrmHorzEdit& horzEdit() { return *m_horz; }
    TfrmAttrEdit& attrEdit() { return *m_attr; }

    // The tool bar of the mode: 2 the plan tool bar, 5 the attribute tool bar.
    void SwitchEditMode(uint8_t mode);
    void AttachSurveyEditor(TSectionEditorSeam* editor) { m_editor = editor; }
    // The cross-division command: the dialog non-modal over the main window.
    void mVerDivideClick();
    // The wizard's steps: attribute undo positions back to 1, the step copy's values read
    // again, the attribute dialogs closed.
    void ResetAttrUndoPositions();
    void DropNodeCache();
    void CloseAttrWindows();

private:
    void bindPlanToolBar();
    void bindAttrToolBar();
    void bindDialogs();
    void refreshViews(uint8_t mode);

    TfrmMain& m_main;
    TRProject& m_project;
    TfrmSectionEdit& m_plan;
    TfrmHorzEdit* m_horz;
    TfrmAttrEdit* m_attr;
    TfrmMakeSectionHor* m_hor = nullptr;
    TfrmMakeSectionVer* m_ver = nullptr;
    TfrmSetNumber* m_setNumber = nullptr;
    TfrmCalTable* m_calTable = nullptr;
    TfrmAttrSet* m_attrSet = nullptr;
    QLabel* m_kind = nullptr;
    TSectionEditorSeam* m_editor = nullptr;
};
