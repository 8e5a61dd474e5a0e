#include "TfrmDispPlugIn.h"

#include "CommaText.h"
#include "LangText.h"
#include "MessageService.h"
#include "PluginFiles.h"
#include "TRProject.h"
#include "TVeksPlugin.h"
#include "TfrmDispAdd.h"
#include "TranslateForm.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString text(const char* key)
{
    return GetLangText(QStringLiteral("DispPlugIn"), QString::fromLatin1(key));
}

QToolButton* commandButton(QToolBar* bar, const char* name, const QString& caption)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    bar->addWidget(button);
    return button;
}

}  // namespace

TfrmDispPlugIn::TfrmDispPlugIn(TRProject& project, QWidget* parent)
    : QDialog(parent), m_project(project), m_list(project.PostPlugins.get())
{
    setObjectName(QStringLiteral("frmDispPlugIn"));
    auto* column = new QVBoxLayout(this);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolButton1 = commandButton(ToolBar1, "ToolButton1", QStringLiteral("新規登録"));
    ToolButton2 = commandButton(ToolBar1, "ToolButton2", QStringLiteral("削除"));
    ToolButton3 = commandButton(ToolBar1, "ToolButton3", QStringLiteral("編集"));
    ToolButton4 = commandButton(ToolBar1, "ToolButton4", QStringLiteral("完了"));
    column->addWidget(ToolBar1);
    auto* row = new QHBoxLayout;
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setColumnCount(2);
    ListView1->setHeaderLabels({QStringLiteral("項目"), QStringLiteral("値")});
    ListView1->setRootIsDecorated(false);
    row->addWidget(TreeView1, 1);
    row->addWidget(ListView1, 2);
    column->addLayout(row);
    resize(600, 300);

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

int TfrmDispPlugIn::pickedIndex() const
{
    QTreeWidgetItem* node = TreeView1->currentItem();
    return node ? TreeView1->indexOfTopLevelItem(node) : -1;
}

QString TfrmDispPlugIn::TargetFolder() const
{
    return frmDispAdd->windowTitle() == text("str8") ? QStringLiteral("Post/")
                                                      : QStringLiteral("Pre/");
}

void TfrmDispPlugIn::TreeView1Click()
{
    const int index = pickedIndex();
    ListView1->clear();
    if (index < 0 || index >= m_list->Count())
        return;
    m_picked = index;
    const TVeksPluginItem& t = *m_list->GetItem(index);
    new QTreeWidgetItem(ListView1, {text("str4"), t.Caption});
    new QTreeWidgetItem(ListView1, {text("str5"), t.ExePath});
    new QTreeWidgetItem(ListView1, {text("str6"), t.Author});
    new QTreeWidgetItem(ListView1, {text("str7"), FromCommaText(t.Comment).join(' ')});
    ListView1->resizeColumnToContents(0);
}

void TfrmDispPlugIn::ToolButton1Click()
{
    TVeksPluginItem* item = m_list->AddItem();
    frmDispAdd->Show(m_list, item, TargetFolder());
    frmDispAdd->FormShow();
    if (MessageService::instance().runModal(*frmDispAdd) == QDialog::Accepted)
        item->CapDate =
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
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
    m_list->Delete(index);
    rebuildTree();
}

void TfrmDispPlugIn::ToolButton3Click()
{
    if (m_picked < 0 || m_picked >= m_list->Count())
        return;
    const int picked = m_picked;
    frmDispAdd->Show(m_list, m_list->GetItem(picked), TargetFolder());
    frmDispAdd->FormShow();
    MessageService::instance().runModal(*frmDispAdd);
    rebuildTree();
    TreeView1->setCurrentItem(TreeView1->topLevelItem(picked));
}

void TfrmDispPlugIn::ToolButton4Click()
{
    done(QDialog::Accepted);
}

void TfrmDispPlugIn::done(int result)
{
    bool complete = true;
    for (int i = 0; i < m_list->Count(); ++i) {
        const TVeksPluginItem& t = *m_list->GetItem(i);
        if (t.Caption.isEmpty() || t.ExePath.isEmpty() || t.Author.isEmpty()) {
            ShowWarning(text("str1") + "\n" + text("str2"), text("str3"));
            TreeView1->setCurrentItem(TreeView1->topLevelItem(i));
            complete = false;
        }
    }
    if (complete)
        QDialog::done(result);
}
