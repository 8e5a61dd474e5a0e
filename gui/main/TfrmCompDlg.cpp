/*
 * Lets the user pick cases that have no result file yet, put them in a run order and hand that
 * order to TRProject::RunCases, either to start the engine or just to write its batch. FormShow
 * prepares each showing: it fills the left list from the project and empties the queue on the
 * right. List entries carry pointers to the project's cases, not copies, so both lists depend on
 * those cases staying alive. After a successful start the dialog starts the timers it was given,
 * calls OnCloseReturn and closes with 1.
 */
#include "TfrmCompDlg.h"

#include "LangText.h"
#include "MessageService.h"
#include "Rprj.h"
#include "TRParamList.h"
#include "TRProject.h"
#include "TVeksPlugin.h"
#include "TranslateForm.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int CaseRole = Qt::UserRole;

// The item stores just the address of its case. A null item, as when nothing is picked, gives
// nullptr.
TRParamData* caseOf(const QListWidgetItem* item)
{
    return item ? reinterpret_cast<TRParamData*>(item->data(CaseRole).value<quintptr>()) : nullptr;
}

QListWidgetItem* entryOf(TRParamData* c)
{
    auto* item = new QListWidgetItem(c->Title);
    item->setData(CaseRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(c)));
    return item;
}

}  // namespace

TfrmCompDlg::TfrmCompDlg(TRProject& project, QWidget* parent)
    : QDialog(parent)
    , m_project(project)
{
    setObjectName(QStringLiteral("frmCompDlg"));
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a dialog are auto-default otherwise, and Enter would press the focused
        // one; this way Enter goes to Button1, the default.
        b->setAutoDefault(false);
        return b;
    };
    ListView1 = new QListWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView2 = new QListWidget(this);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    CheckBox1 = new QCheckBox(QStringLiteral("標準出力をファイルに出力する"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Button1 = button("Button1", QStringLiteral("計算実行"));
    Button1->setDefault(true);
    Button2 = button("Button2", QStringLiteral("閉じる"));
    Button3 = button("Button3", QStringLiteral("追加 >>"));
    Button4 = button("Button4", QStringLiteral("<< 削除"));
    Button5 = button("Button5", QStringLiteral("上へ"));
    Button6 = button("Button6", QStringLiteral("下へ"));
    Button7 = button("Button7", QStringLiteral("バッチ作成のみ"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(ListView1, 0, 0, 4, 1);
    grid->addWidget(Button3, 0, 1);
    grid->addWidget(Button4, 1, 1);
    grid->addWidget(Button5, 2, 1);
    grid->addWidget(Button6, 3, 1);
    grid->addWidget(ListView2, 0, 2, 4, 1);
    grid->addWidget(CheckBox1, 4, 0, 1, 3);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(Button7);
    row->addWidget(Button1);
    row->addWidget(Button2);
    grid->addLayout(row, 5, 0, 1, 3);

    connect(Button1, &QPushButton::clicked, this, &TfrmCompDlg::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmCompDlg::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TfrmCompDlg::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TfrmCompDlg::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TfrmCompDlg::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TfrmCompDlg::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TfrmCompDlg::Button7Click);
    resize(560, 320);
}

QString TfrmCompDlg::text(const char* key) const
{
    return GetLangText(QStringLiteral("CompDlg"), QString::fromLatin1(key));
}

void TfrmCompDlg::FormShow()
{
    const TVeksPluginItem* engine = m_project.CalcPlugins->Current();
    // A started run closes the dialog with Button1 still disabled, so the next showing enables it
    // again.
    Button1->setEnabled(true);
    ListView1->clear();
    ListView2->clear();
    TRParamList& list = *m_project.ParamList;
    for (int i = 0; i < list.Count(); ++i) {
        TRParamData* c = list.GetCase(i);
        // The three parts are joined as they are, so DataDir and Folder must already end in a
        // slash. A case whose Case.out exists is not offered.
        if (!QFileInfo::exists(m_project.DataDir + c->Folder + "Case.out"))
            ListView1->addItem(entryOf(c));
    }
    TranslateForm(QStringLiteral("frmCompDlg"));
    // The caption names the engine, after the section's own caption. The language file's
    // value loses its trailing blank to the trimming of ini values.
    setWindowTitle(text("str1") + (engine ? " " + engine->Caption : QString()));
}

void TfrmCompDlg::Button3Click()
{
    TRParamData* c = caseOf(ListView1->currentItem());
    if (!c)
        return;
    if (c->HQFile.isEmpty()) {
        ShowWarning(text("str4"), QString());
        return;
    }
    for (int i = 0; i < ListView2->count(); ++i) {
        // Duplicates are told by pointer, so two cases with the same title can both be queued.
        if (caseOf(ListView2->item(i)) == c)
            return;
    }
    ListView2->addItem(entryOf(c));
}

void TfrmCompDlg::Button4Click()
{
    // Deleting an item also takes it out of its list widget; with nothing picked this deletes a
    // null pointer, which does nothing.
    delete ListView2->currentItem();
}

void TfrmCompDlg::moveQueued(int step)
{
    const int p = ListView2->currentRow();
    // With three entries, row 0 up gives -1 and row 2 down gives 3, so both stay put. Row 1 down
    // is taken out, leaving two rows, and goes back in at 2, the end.
    if (p < 0 || p + step < 0 || p + step >= ListView2->count())
        return;
    QListWidgetItem* item = ListView2->takeItem(p);
    ListView2->insertItem(p + step, item);
    // Taking the item out moved the current row to a neighbour; picking it again lets repeated
    // clicks move the same entry.
    ListView2->setCurrentItem(item);
}

void TfrmCompDlg::Button5Click()
{
    moveQueued(-1);
}

void TfrmCompDlg::Button6Click()
{
    moveQueued(1);
}

void TfrmCompDlg::Button2Click()
{
    // The 2 differs from the 1 of a started run and the 0 of Esc.
    done(2);
}

QString TfrmCompDlg::BatchPath() const
{
    const TVeksPluginItem* engine = m_project.CalcPlugins->Current();
    if (!engine)
        return QString();
    const QFileInfo exe(engine->ExePath);
    // Only the last suffix is replaced: /opt/eng/solve.v2.bin gives /opt/eng/solve.v2.sh.
    return exe.absolutePath() + "/" + exe.completeBaseName() + ".sh";
}

bool TfrmCompDlg::engineMissing()
{
    if (m_project.CalcPlugins->Current())
        return false;
    MessageService::instance().message(text("str2"), text("str3"), MsgType::Error, MsgButtons::Ok);
    return true;
}

bool TfrmCompDlg::writeBatch(bool start)
{
    std::vector<TRParamData*> queue;
    for (int i = 0; i < ListView2->count(); ++i)
        queue.push_back(caseOf(ListView2->item(i)));
    return m_project.RunCases(BatchPath(), queue, start);
}

void TfrmCompDlg::Button1Click()
{
    // The empty queue is tested first, so it returns silently even when no engine is set.
    if (ListView2->count() == 0 || engineMissing())
        return;
    Button1->setEnabled(false);
    // Painted at once, because the event loop does not run again until this handler returns.
    Button1->repaint();
    m_project.RedirectOutput = CheckBox1->isChecked();
    if (!writeBatch(true)) {
        Button1->setEnabled(true);
        return;
    }
    if (RunEndTimer)
        RunEndTimer->start();
    if (m_project.RedirectOutput && SolverTxtTimer) {
        // The size Solver.txt has now is kept in the timer's Tag property before the first tick.
        // RunCaseIndex is read after RunCases has succeeded.
        SolverTxtTimer->setProperty(
            "Tag", FileSizeOf(m_project.CaseDir(m_project.RunCaseIndex) + "Solver.txt"));
        SolverTxtTimer->start();
    }
    DoCloseReturn();
    done(1);
}

void TfrmCompDlg::Button7Click()
{
    if (ListView2->count() == 0 || engineMissing())
        return;
    Button1->setEnabled(false);
    Button7->setEnabled(false);
    Button1->repaint();
    Button7->repaint();
    writeBatch(false);
    Button1->setEnabled(true);
    Button7->setEnabled(true);
}

void TfrmCompDlg::DoCloseReturn()
{
    if (OnCloseReturn)
        OnCloseReturn(this);
}
