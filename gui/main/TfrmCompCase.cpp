/*
 * Manages the project's calculation cases: a tree of cases with their sections, a detail list for
 * the picked node, and commands to add, copy, delete, move and edit cases. Commands change the
 * case list and then call RefreshTree, which saves the cases and builds the tree anew. Case nodes
 * hold the address of their case, and CaseOf returns a case only after finding that address in the
 * list. Results are read from Case.out on demand and cached by file size and time. Selecting a
 * node leads to TreeView1Click, which fills the details and enables the commands.
 */
#include "TfrmCompCase.h"

#include "LangText.h"
#include "MessageService.h"
#include "Rprj.h"
#include "TRParamList.h"
#include "TRProject.h"
#include "TVeksPlugin.h"
#include "TfrmParamEdit.h"
#include "ToolPictures.h"
#include "TranslateForm.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Data roles on case nodes: the address of the case, and the image that tells whether it has been
// computed. Section nodes carry neither.
constexpr int CaseRole = Qt::UserRole;
constexpr int ImageRole = Qt::UserRole + 1;

// Removes a case folder; a link is removed as a link, nothing is deleted through it.
void removeCaseFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.isSymLink()) {
        QFile::remove(info.filePath());
        return;
    }
    if (!info.isDir())
        return;
    if (QDir(folder).removeRecursively())
        return;
    // When the folder could not be removed whole, the known files are removed one by one. The
    // names are appended directly, so folder has to end in a separator.
    for (const char* name : {"Property.dat", "HQ.dat", "Case.dat", "Case.out", "Case.out.txt",
                             "Solver.log", "Case.full.out", "Case.chk.out"})
        QFile::remove(folder + name);
    QDir().rmdir(folder);
    // What could not be deleted no longer counts as a result.
    if (QFileInfo::exists(folder + "Case.out"))
        QFile::rename(folder + "Case.out", folder + "Case.outbak");
}

}  // namespace

TfrmCompCase::TfrmCompCase(TRProject& project, QWidget* parent)
    : QDialog(parent)
    , m_project(project)
{
    setObjectName(QStringLiteral("frmCompCase"));
    setModal(false);
    auto* column = new QVBoxLayout(this);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto button = [&](const char* name, const QString& caption, const char* picture) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        GiveToolPicture(b, QString::fromLatin1(picture));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        ToolBar1->addWidget(b);
        return b;
    };
    ToolButton1 = button("ToolButton1", QStringLiteral("新規ケース"), "add");
    ToolButton2 = button("ToolButton2", QStringLiteral("削除"), "delete");
    ToolButton3 = button("ToolButton3", QStringLiteral("コピー"), "copy");
    ToolButton6 = button("ToolButton6", QStringLiteral("ケース編集"), "edit");
    column->addWidget(ToolBar1);

    auto* row = new QHBoxLayout;
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setColumnCount(2);
    ListView1->setHeaderLabels({QStringLiteral("項目"), QStringLiteral("値")});
    ListView1->setRootIsDecorated(false);
    row->addWidget(TreeView1, 1);
    row->addWidget(ListView1, 2);
    column->addLayout(row);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [&](const char* name, const QString& caption) {
        QAction* a = PopupMenu1->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    N1 = item("N1", QStringLiteral("追加"));
    N2 = item("N2", QStringLiteral("削除"));
    N5 = item("N5", QStringLiteral("コピー"));
    N3 = item("N3", QStringLiteral("上へ"));
    N4 = item("N4", QStringLiteral("下へ"));

    connect(ToolButton1, &QToolButton::clicked, this, &TfrmCompCase::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &TfrmCompCase::ToolButton2Click);
    connect(ToolButton3, &QToolButton::clicked, this, &TfrmCompCase::ToolButton3Click);
    connect(ToolButton6, &QToolButton::clicked, this, &TfrmCompCase::ToolButton6Click);
    connect(N1, &QAction::triggered, this, &TfrmCompCase::ToolButton1Click);
    connect(N2, &QAction::triggered, this, &TfrmCompCase::ToolButton2Click);
    connect(N5, &QAction::triggered, this, &TfrmCompCase::ToolButton3Click);
    connect(N3, &QAction::triggered, this, &TfrmCompCase::N3Click);
    connect(N4, &QAction::triggered, this, &TfrmCompCase::N4Click);
    connect(TreeView1, &QTreeWidget::itemSelectionChanged, this, &TfrmCompCase::TreeView1Click);
    connect(TreeView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(TreeView1->mapToGlobal(at)); });
    resize(720, 400);
}

QString TfrmCompCase::text(const char* key) const
{
    return GetLangText(QStringLiteral("CompCase"), QString::fromLatin1(key));
}

void TfrmCompCase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmCompCase::FormShow()
{
    TranslateForm(QStringLiteral("frmCompCase"));
    RefreshTree();
}

void TfrmCompCase::closeEvent(QCloseEvent* event)
{
    TRParamList& list = *m_project.ParamList;
    for (int i = 0; i < list.Count(); ++i) {
        if (list.GetCase(i)->Title.isEmpty()) {
            ShowWarning(text("str1") + "\n" + text("str2"), text("str3"));
            event->ignore();
            return;
        }
    }
    QDialog::closeEvent(event);
}

void TfrmCompCase::RefreshTree()
{
    // Saving comes first, so changes made just before are written before the folders are looked at
    // for Case.out below. A failure is reported, yet the tree is still built from the list in
    // memory.
    QStringList failed;
    if (!m_project.ParamList->SaveCases(m_project.DataDir, 0, &failed))
        ShowError(text("str16") + "\n" + failed.join('\n'), text("str4"));
    const TVeksPluginItem* engine = m_project.CalcPlugins->Current();
    setWindowTitle(text("str4") + " - " + (engine ? engine->Caption : QString()));

    // Found before clear() destroys the nodes. The address is only compared later, and a case
    // deleted just before gives null here.
    const TRParamData* picked = CaseOf(TreeView1->currentItem());
    // Keeps TreeView1Click from running on a half-built tree. The block ends before selectCase,
    // whose signal fills the emptied detail list again.
    QSignalBlocker blocker(TreeView1);
    TreeView1->clear();
    ListView1->clear();
    TRParamList& list = *m_project.ParamList;
    for (int i = 0; i < list.Count(); ++i) {
        TRParamData* c = list.GetCase(i);
        auto* node = new QTreeWidgetItem(TreeView1, {c->Title});
        node->setData(0, CaseRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(c)));
        const bool computed = QFileInfo::exists(m_project.DataDir + c->Folder + "Case.out");
        node->setData(0, ImageRole, computed ? ComputedImage : CaseImage);
        node->setIcon(0, style()->standardIcon(computed ? QStyle::SP_DialogApplyButton
                                                        : QStyle::SP_FileIcon));
        // Children are added in section order; TreeView1Click uses a child's position as the
        // section index.
        for (int s = 0; s < c->Count(); ++s)
            new QTreeWidgetItem(node, {c->GetSection(s)->Name});
    }
    blocker.unblock();
    if (picked)
        selectCase(picked);
}

// Accepts a case node or one of its sections, which lie one level below. The stored address is
// compared with the cases in the list before it is returned, so a node that outlived its case
// gives null instead of a dangling pointer.
TRParamData* TfrmCompCase::CaseOf(QTreeWidgetItem* node) const
{
    if (!node)
        return nullptr;
    if (node->parent())
        node = node->parent();
    auto* c = reinterpret_cast<TRParamData*>(node->data(0, CaseRole).value<quintptr>());
    TRParamList& list = *m_project.ParamList;
    for (int i = 0; i < list.Count(); ++i) {
        if (list.GetCase(i) == c)
            return c;
    }
    return nullptr;
}

void TfrmCompCase::selectCase(const TRParamData* c)
{
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) {
        if (CaseOf(TreeView1->topLevelItem(i)) == c)
            TreeView1->setCurrentItem(TreeView1->topLevelItem(i));
    }
}

void TfrmCompCase::RefreshResults(TRParamData& c)
{
    const QFileInfo info(m_project.DataDir + c.Folder + "Case.out");
    // A missing file gets size -1, which no real file has. If Case.out grows from 4000 to 5000
    // bytes, the stamp differs and the results are read again; with size and time unchanged the
    // cached ones stay.
    const QPair<qint64, QDateTime> stamp{info.exists() ? info.size() : -1, info.lastModified()};
    if (m_resultStamps.value(&c) == stamp && m_resultStamps.contains(&c))
        return;
    m_resultStamps.insert(&c, stamp);
    // Emptied first, so a vanished file does not leave old results behind.
    c.Results = TOutParam();
    if (info.isFile())
        c.Results.LoadFromFile(info.filePath());
}

void TfrmCompCase::addRow(const QString& caption, const QString& value)
{
    new QTreeWidgetItem(ListView1, {caption, value});
}

void TfrmCompCase::TreeView1Click()
{
    ListView1->clear();
    QTreeWidgetItem* node = TreeView1->currentItem();
    TRParamData* c = CaseOf(node);
    const bool caseLevel = c && !node->parent();
    // With nothing picked these stay enabled, and delete and copy then explain themselves through
    // noNode. On a section they are off; ToolButton6 is left alone because editing works from a
    // section too.
    for (QWidget* w : std::initializer_list<QWidget*>{ToolButton1, ToolButton2, ToolButton3})
        w->setEnabled(!c || caseLevel);
    for (QAction* a : {N1, N2, N5})
        a->setEnabled(!c || caseLevel);
    if (!c)
        return;
    if (caseLevel) {
        Index = c->Index;
        RefreshResults(*c);
        addRow(text("str5"), QString::number(c->CalcMethod));
        addRow(text("str6"), QString::number(c->Results.ProgressPercent()) + " %");
        addRow(text("str7"), c->HQFile);
        addRow(text("str8"), c->Author);
        addRow(text("str9"), c->MkDate);
        addRow(text("str10"), c->Comment);
    } else {
        const TRParamItem& section = *c->GetSection(node->parent()->indexOfChild(node));
        for (int j = 0; j < section.Count(); ++j)
            addRow(section.Descriptions.value(j), section.Values.value(j));
    }
    ListView1->resizeColumnToContents(0);
}

// True means that the caller has to stop; the warning has been shown by then.
bool TfrmCompCase::noNode(const char* captionKey)
{
    if (TreeView1->currentItem())
        return false;
    ShowWarning(text("str11"), text(captionKey));
    return true;
}

void TfrmCompCase::ToolButton1Click()
{
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (node && node->parent())
        return;
    const TVeksPluginItem* engine = m_project.CalcPlugins->Current();
    if (!engine)
        return;
    TRParamList& list = *m_project.ParamList;
    TRParamData* c = list.AddNewCase(m_project.DataDir);
    QString error;
    bool ok = false;
    // ok reports whether the template could be examined at all. If not, loading is skipped, error
    // stays empty and the message shows the template's path instead.
    const bool packed = IsPackedFile(engine->InitSet, &ok);
    if (!ok || !c->LoadFromFile(engine->InitSet, packed ? 1 : 0, &error)) {
        ShowError(text("str17") + "\n" + (error.isEmpty() ? engine->InitSet : error),
                  text("str4"));
        // The case was added before loading, so it has to be taken out when loading fails.
        list.DeleteCase(c->Index);
        RefreshTree();
        return;
    }
    keepIfWritten(c);
}

// Marks the case as modified and lets RefreshTree save it. A flag still set afterwards is taken as
// a failed write. Used for cases that were just added, so dropping one loses nothing the project
// held before.
void TfrmCompCase::keepIfWritten(TRParamData* c)
{
    c->Modified = true;
    RefreshTree();
    // A case that could not be written is not kept: it has no folder.
    if (c->Modified) {
        m_project.ParamList->DeleteCase(c->Index);
        RefreshTree();
        return;
    }
    selectCase(c);
}

void TfrmCompCase::ToolButton2Click()
{
    if (noNode("str12"))
        return;
    QTreeWidgetItem* node = TreeView1->currentItem();
    TRParamData* c = CaseOf(node);
    if (!c || node->parent() || !AskYesNo(text("str13"), text("str12")))
        return;
    // With an empty folder name the path would be the data folder itself, and the removal would
    // take the other cases with it.
    if (!c->Folder.isEmpty())
        removeCaseFolder(m_project.DataDir + c->Folder);
    // The stamps are keyed by address, and a later case may be created at the same one; a leftover
    // stamp could then be taken for its own.
    m_resultStamps.remove(c);
    m_project.ParamList->DeleteCase(c->Index);
    RefreshTree();
}

void TfrmCompCase::ToolButton3Click()
{
    if (noNode("str14"))
        return;
    QTreeWidgetItem* node = TreeView1->currentItem();
    TRParamData* source = CaseOf(node);
    if (!source || node->parent())
        return;
    TRParamList& list = *m_project.ParamList;
    TRParamData* c = list.AddNewCase(m_project.DataDir);
    c->Assign(*source);
    c->MkDate = TodayText();
    // The copies come from the source case's own copies.
    for (TOtherFile file : source->OtherFiles) {
        file.AttachedNow = false;
        // Points at the copy in the source case's folder, not at the original location: a Source
        // ending in flow.csv is looked up as flow.csv beside the source's Case.out.
        file.Copy.FileName = m_project.DataDir + source->Folder + FileNamePart(file.Source);
        c->OtherFiles.push_back(file);
    }
    keepIfWritten(c);
}

void TfrmCompCase::moveCase(int step)
{
    if (noNode("str12"))
        return;
    TRParamData* c = CaseOf(TreeView1->currentItem());
    TRParamList& list = *m_project.ParamList;
    // step is -1 for up and 1 for down. Moves past either end are ignored: with three cases, index
    // 2 plus 1 is 3, which is not below Count().
    if (c && c->Index + step >= 0 && c->Index + step < list.Count())
        list.ExchangeCases(c->Index, c->Index + step);
    RefreshTree();
}

void TfrmCompCase::N3Click()
{
    moveCase(-1);
}

void TfrmCompCase::N4Click()
{
    moveCase(1);
}

void TfrmCompCase::ToolButton6Click()
{
    if (noNode("str14"))
        return;
    TRParamData* c = CaseOf(TreeView1->currentItem());
    if (!c)
        return;
    RefreshResults(*c);
    const bool computed = QFileInfo::exists(m_project.DataDir + c->Folder + "Case.out");
    TfrmParamEdit editor(*c, !computed, this);
    const TVeksPluginItem* engine = m_project.CalcPlugins->Current();
    editor.StatusBar1->showMessage(text("str15") + ":" + (engine ? engine->Caption : QString()));
    MessageService::instance().runModal(editor);
    // Runs whatever the editor's result, so edits are saved and a new title shows in the tree.
    RefreshTree();
}
