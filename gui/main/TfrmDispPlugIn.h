#pragma once

#include "TPluginListForm.h"

class TRProject;
class TVeksPlugin;
class TfrmDispAdd;

// The list of result display tools or of edit tools (the main window sets which before showing
// it), with the commands to register, delete and edit tools.
class TfrmDispPlugIn : public TPluginListForm {
    Q_OBJECT
public:
    explicit TfrmDispPlugIn(TRProject& project, QWidget* parent = nullptr);

    TfrmDispAdd* frmDispAdd = nullptr;   // the registration dialog, set at start
    void SetList(TVeksPlugin* list) { m_list = list; }

    void FormShow();
    void TreeView1Click();
    void ToolButton1Click();   // new
    void ToolButton2Click();   // delete
    void ToolButton3Click();   // edit
    void ToolButton4Click();   // done
    void done(int result) override;
    // "Post/" when the registration dialog is captioned for result tools, else "Pre/".
    QString TargetFolder() const;

private:
    void rebuildTree();

    TRProject& m_project;
    TVeksPlugin* m_list = nullptr;
    int m_picked = -1;
};
