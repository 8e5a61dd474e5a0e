#pragma once

#include "TPluginListForm.h"

class TRProject;
class TVeksPlugin;
class TfrmCalcAdd;

// The engine list: registered engines in a tree, the picked one's files and dates beside it,
// and the commands to register, delete and select engines. Works on the project's engine list.
class TfrmCalcPlugIn : public TPluginListForm {
    Q_OBJECT
public:
    explicit TfrmCalcPlugIn(TRProject& project, QWidget* parent = nullptr);

    TfrmCalcAdd* frmCalcAdd = nullptr;   // the registration dialog, set at start

    void FormShow();
    void TreeView1Click();
    void ToolButton1Click();   // new
    void ToolButton2Click();   // delete
    void ToolButton3Click();   // select
    void ToolButton4Click();   // done
    // Closing is refused while an engine lacks a required field.
    void done(int result) override;

private:
    void rebuildTree();
    void markCurrent();

    TRProject& m_project;
    TVeksPlugin& m_list;
    int m_picked = -1;
};
