/*
 * Shows the project's engine list as a tree and edits that list in place. Node i of the tree
 * stands for entry i of the list, so a command that adds or removes an entry rebuilds the tree at
 * once. Picking a node fills the detail list, markCurrent shows which engine is selected, and done
 * refuses to end the dialog while an entry is incomplete. The caller runs FormShow first, as the
 * tree is empty until then.
 */
#include "TfrmCalcPlugIn.h"

#include "CommaText.h"
#include "LangText.h"
#include "LanguageChoice.h"
#include "MessageService.h"
#include "PluginFiles.h"
#include "Rprj.h"
#include "TRProject.h"
#include "TVeksPlugin.h"
#include "TfrmCalcAdd.h"
#include "TranslateForm.h"

#include <QFileInfo>
#include <QToolButton>
#include <QTreeWidget>

namespace {

QString text(const char* key)
{
    return GetLangText(QStringLiteral("CalcPlugIn"), QString::fromLatin1(key));
}

}  // namespace

TfrmCalcPlugIn::TfrmCalcPlugIn(TRProject& project, QWidget* parent)
    : TPluginListForm(QStringLiteral("frmCalcPlugIn"),
                      {QStringLiteral("新規登録"), QStringLiteral("削除"), QStringLiteral("選択"),
                       QStringLiteral("完了")},
                      {QStringLiteral("項目"), QStringLiteral("値"), QStringLiteral("更新日")},
                      parent)
    , m_project(project)
    , m_list(*project.CalcPlugins)
{
    setWindowTitle(QStringLiteral("計算エンジン"));
    connect(TreeView1, &QTreeWidget::itemSelectionChanged, this, &TfrmCalcPlugIn::TreeView1Click);
    connect(ToolButton1, &QToolButton::clicked, this, &TfrmCalcPlugIn::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &TfrmCalcPlugIn::ToolButton2Click);
    connect(ToolButton3, &QToolButton::clicked, this, &TfrmCalcPlugIn::ToolButton3Click);
    connect(ToolButton4, &QToolButton::clicked, this, &TfrmCalcPlugIn::ToolButton4Click);
}

void TfrmCalcPlugIn::FormShow()
{
    setResult(QDialog::Rejected);
    m_picked = -1;
    TranslateForm(QStringLiteral("frmCalcPlugIn"));
    rebuildTree();
}

void TfrmCalcPlugIn::rebuildTree()
{
    TreeView1->clear();
    ListView1->clear();
    for (int i = 0; i < m_list.Count(); ++i)
        new QTreeWidgetItem(TreeView1, {m_list.GetItem(i)->Caption});
    markCurrent();
}

void TfrmCalcPlugIn::markCurrent()
{
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = TreeView1->topLevelItem(i);
        // The bound on i covers nodes left over when the list is shorter than the tree.
        const bool current = i < m_list.Count() && m_list.GetItem(i)->Selected;
        // An empty icon and normal weight are set too, so a mark from an earlier selection
        // disappears.
        node->setIcon(0, current ? style()->standardIcon(QStyle::SP_DialogApplyButton) : QIcon());
        QFont f = node->font(0);
        f.setBold(current);
        node->setFont(0, f);
    }
}

void TfrmCalcPlugIn::TreeView1Click()
{
    m_picked = pickedIndex();
    ListView1->clear();
    if (m_picked < 0 || m_picked >= m_list.Count())
        return;
    const TVeksPluginItem& e = *m_list.GetItem(m_picked);
    auto row = [&](const char* key, const QString& value, const QString& date) {
        new QTreeWidgetItem(ListView1, {text(key), value, date});
    };
    row("str4", e.Caption, e.CapDate);
    row("str5", QFileInfo(e.ExePath).fileName(), e.ExeDateTime);
    row("str6", QFileInfo(e.InitSet).fileName(), e.InitDateTime);
    row("str7", QFileInfo(e.AttrSet).fileName(), e.AttrDateTime);
    row("str8", e.Author, QString());
    row("str9", CommentLines(e.Comment).join(' '), QString());
    ListView1->resizeColumnToContents(0);
}

void TfrmCalcPlugIn::ToolButton1Click()
{
    // The entry joins the list before the dialog runs, because the dialog writes into it and
    // compares it with the others. Anything but an accepted registration takes it out again.
    TVeksPluginItem* item = m_list.AddItem();
    frmCalcAdd->Item = item;
    frmCalcAdd->FormShow();
    if (MessageService::instance().runModal(*frmCalcAdd) == QDialog::Accepted) {
        item->CapDate = NowDateTimeText();
    } else {
        m_list.Delete(item->Index);
    }
    rebuildTree();
}

void TfrmCalcPlugIn::ToolButton2Click()
{
    const int index = pickedIndex();
    if (index < 0)
        return;
    // The first entry cannot be deleted, so the list still holds an engine to select below.
    if (index == 0) {
        ShowWarning(text("str11"), text("str3"));
        return;
    }
    if (!AskYesNo(text("str12"), text("str13")))
        return;
    const QString root = EngineRoot(m_project.ProgramDir, LanguageCode());
    const QString caption = m_list.GetItem(index)->Caption;
    // Only the engine's own folder goes; the paths of the settings file are not followed.
    if (QFileInfo::exists(root + caption.trimmed()) && !DeleteEngineFolder(root, caption))
        ShowWarning(text("str14") + "\n" + root + caption.trimmed(), text("str3"));
    // The entry goes even if its folder could not be deleted; the warning above names what is
    // left.
    m_list.Delete(index);
    rebuildTree();
    if (m_list.Count() > 0) {
        // Whichever engine was deleted, the first one becomes the selected one. The tree was
        // marked before this change, hence the second markCurrent below.
        m_project.SelectEngine(m_list.GetItem(0)->Caption);
        pickNode(0);
    }
    markCurrent();
}

void TfrmCalcPlugIn::ToolButton3Click()
{
    const int index = pickedIndex();
    if (index < 0)
        return;
    m_project.SelectEngine(m_list.GetItem(index)->Caption);
    markCurrent();
}

void TfrmCalcPlugIn::ToolButton4Click()
{
    done(QDialog::Accepted);
}

// QDialog sends accept and reject through done, so Escape and the close button are checked here as
// well. Comment and dates may be empty; caption, the three paths and author may not.
void TfrmCalcPlugIn::done(int result)
{
    bool complete = true;
    for (int i = 0; i < m_list.Count(); ++i) {
        const TVeksPluginItem& e = *m_list.GetItem(i);
        if (e.Caption.isEmpty() || e.ExePath.isEmpty() || e.InitSet.isEmpty()
            || e.AttrSet.isEmpty() || e.Author.isEmpty()) {
            ShowWarning(text("str1") + "\n" + text("str2"), text("str3"));
            // Each incomplete engine gets its own warning, and the last one stays picked.
            pickNode(i);
            complete = false;
        }
    }
    if (complete)
        TPluginListForm::done(result);
}
