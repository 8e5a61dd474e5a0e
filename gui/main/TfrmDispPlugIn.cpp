/*
 * Shows the tools of one plug-in list, with the picked tool's details beside them, and registers,
 * edits or deletes tools. Tree rows stand in list order, so a row's index is also the index in
 * m_list, and the tree is rebuilt after each change to keep the two in step. New and edited
 * records go through frmDispAdd, which must be set first and whose window title also decides the
 * tool folder. Closing is refused while a record lacks a caption, path or author.
 */
#include "TfrmDispPlugIn.h"

#include "CommaText.h"
#include "LangText.h"
#include "MessageService.h"
#include "PluginFiles.h"
#include "Rprj.h"
#include "TRProject.h"
#include "TVeksPlugin.h"
#include "TfrmDispAdd.h"
#include "TranslateForm.h"

#include <QToolButton>
#include <QTreeWidget>

namespace {

QString text(const char* key)
{
    return GetLangText(QStringLiteral("DispPlugIn"), QString::fromLatin1(key));
}

}  // namespace

TfrmDispPlugIn::TfrmDispPlugIn(TRProject& project, QWidget* parent)
    : TPluginListForm(QStringLiteral("frmDispPlugIn"),
                      {QStringLiteral("新規登録"), QStringLiteral("削除"), QStringLiteral("編集"),
                       QStringLiteral("完了")},
                      {QStringLiteral("項目"), QStringLiteral("値")}, parent)
    , m_project(project)
    , m_list(project.PostPlugins.get())
{
    // Selection changes drive the detail rows, so a pick made with the keyboard works like a
    // click.
    connect(TreeView1, &QTreeWidget::itemSelectionChanged, this, &TfrmDispPlugIn::TreeView1Click);
    connect(ToolButton1, &QToolButton::clicked, this, &TfrmDispPlugIn::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &TfrmDispPlugIn::ToolButton2Click);
    connect(ToolButton3, &QToolButton::clicked, this, &TfrmDispPlugIn::ToolButton3Click);
    connect(ToolButton4, &QToolButton::clicked, this, &TfrmDispPlugIn::ToolButton4Click);
}

void TfrmDispPlugIn::FormShow()
{
    setResult(QDialog::Rejected);
    m_picked = -1;
    rebuildTree();
    TranslateForm(QStringLiteral("frmDispPlugIn"));
}

void TfrmDispPlugIn::rebuildTree()
{
    TreeView1->clear();
    ListView1->clear();
    for (int i = 0; i < m_list->Count(); ++i)
        new QTreeWidgetItem(TreeView1, {m_list->GetItem(i)->Caption});
}

QString TfrmDispPlugIn::TargetFolder() const
{
    // The title is compared with the translated text str8, so title and text must be in the same
    // language for "Post/" to be chosen.
    return frmDispAdd->windowTitle() == text("str8") ? QStringLiteral("Post/")
                                                      : QStringLiteral("Pre/");
}

void TfrmDispPlugIn::TreeView1Click()
{
    const int index = pickedIndex();
    ListView1->clear();
    // Without a valid pick the details are left empty, but m_picked keeps its last value.
    if (index < 0 || index >= m_list->Count())
        return;
    m_picked = index;
    const TVeksPluginItem& t = *m_list->GetItem(index);
    new QTreeWidgetItem(ListView1, {text("str4"), t.Caption});
    new QTreeWidgetItem(ListView1, {text("str5"), t.ExePath});
    new QTreeWidgetItem(ListView1, {text("str6"), t.Author});
    new QTreeWidgetItem(ListView1, {text("str7"), CommentLines(t.Comment).join(' ')});
    ListView1->resizeColumnToContents(0);
}

void TfrmDispPlugIn::ToolButton1Click()
{
    // The record is added before the dialog runs, so that the dialog has something to fill; a
    // cancelled registration takes it out again by its index.
    TVeksPluginItem* item = m_list->AddItem();
    frmDispAdd->Show(m_list, item, TargetFolder());
    frmDispAdd->FormShow();
    if (MessageService::instance().runModal(*frmDispAdd) == QDialog::Accepted)
        item->CapDate = NowDateTimeText();
    else
        m_list->Delete(item->Index);
    rebuildTree();
}

void TfrmDispPlugIn::ToolButton2Click()
{
    const int index = pickedIndex();
    if (index < 0 || !AskYesNo(text("str9"), text("str10")))
        return;
    // Only a file in the tool folder itself is deleted.
    DeleteToolFile(m_project.ProgramDir + TargetFolder(), m_list->GetItem(index)->ExePath);
    // Comes after the file deletion, which still needs the record's ExePath.
    m_list->Delete(index);
    rebuildTree();
}

void TfrmDispPlugIn::ToolButton3Click()
{
    if (m_picked < 0 || m_picked >= m_list->Count())
        return;
    // Copied, because the rebuild can change the selection and with it m_picked; the copy finds
    // the same row again.
    const int picked = m_picked;
    frmDispAdd->Show(m_list, m_list->GetItem(picked), TargetFolder());
    frmDispAdd->FormShow();
    MessageService::instance().runModal(*frmDispAdd);
    rebuildTree();
    pickNode(picked);
}

void TfrmDispPlugIn::ToolButton4Click()
{
    done(QDialog::Accepted);
}

// QDialog's accept and reject both end here, so Esc and the close box are checked like the done
// button.
void TfrmDispPlugIn::done(int result)
{
    bool complete = true;
    for (int i = 0; i < m_list->Count(); ++i) {
        const TVeksPluginItem& t = *m_list->GetItem(i);
        if (t.Caption.isEmpty() || t.ExePath.isEmpty() || t.Author.isEmpty()) {
            ShowWarning(text("str1") + "\n" + text("str2"), text("str3"));
            // The loop goes on after a warning, so the pick ends on the last incomplete tool.
            pickNode(i);
            complete = false;
        }
    }
    if (complete)
        TPluginListForm::done(result);
}
