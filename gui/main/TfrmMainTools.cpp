// Plug-in lists, tool menus, help, the file association and the case runner's commands.

#include "TfrmMain.h"

#include "FileAssociation.h"
#include "LangText.h"
#include "LanguageChoice.h"
#include "MessageService.h"
#include "PackFile.h"
#include "ProcessService.h"
#include "Rprj.h"
#include "TCaseRunSeam.h"
#include "TFormSet.h"
#include "TPlanViewSeam.h"
#include "TRCalcData.h"
#include "TRDataUndoItem.h"
#include "TRMeshData.h"
#include "TRParamList.h"
#include "TRProject.h"
#include "TVeksPlugin.h"
#include "TfrmCalcPlugIn.h"
#include "TfrmDispAdd.h"
#include "TfrmDispPlugIn.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {

// The number becomes a key of the section: 61 reads "str61".
QString mainText(int n)
{
    return GetLangText(QStringLiteral("main"), QStringLiteral("str%1").arg(n));
}

// Every case takes the engine's template again; every node attribute from 2 to the highest
// point attribute and every edge value go back to 0.
void switchProjectEngine(TRProject& p)
{
    const TVeksPluginItem* engine = p.CalcPlugins->Current();
    // Worked out once, since all cases load the same template file.
    const int packed = IsPackedFile(engine->InitSet) ? 1 : 0;
    for (int i = 0; i < p.ParamList->Count(); ++i) {
        TRParamData* c = p.ParamList->GetCase(i);
        c->LoadFromFile(engine->InitSet, packed);
        // Marks each case as changed, because its contents now come from the template and not from
        // its own file.
        c->Modified = true;
    }
    // EngineOption1Click compares the chosen engine with this caption, so it must be updated for
    // the next call to see no change.
    p.EngineCaption = engine->Caption;
    p.LoadAttrDefs();
    p.LoadVerticAttrDefs();
    for (TRCalcData* grid : {p.CalcData.get(), p.VerticCalcData.get()}) {
        for (TRCalcDataUnit& node : grid->Nodes) {
            // Slots 0 and 1 keep their values. With AttrPointMax 5, slots 2 to 5 are cleared; the
            // second limit keeps the index inside the array if the maximum is larger.
            for (int a = 2; a <= p.AttrPointMax && a < TRCalcDataUnit::AttrSlots; ++a)
                node.Attr[static_cast<size_t>(a)] = 0.0;
        }
        for (int k = 0; k < grid->LineAttr.Count(); ++k) {
            for (TRLineAttrUnit& edge : grid->LineAttr.GetItem(k)->Units)
                edge.Value = 0.0;
        }
    }
}

}  // namespace

// Lets the user pick an engine and, if the open project is affected, asks before converting it.
// The old caption in EngineCaption stays until the answer is Yes, which is what makes going back
// possible.
void TfrmMain::EngineOption1Click()
{
    TRProject& p = *m_project;
    runEngineList();
    // Nothing to convert on the title screen, without a mesh, or when the choice equals the
    // project's engine.
    if (WizardStep == 0 || p.MeshData->Count() == 0 || p.GetCalcCur() == p.EngineCaption)
        return;
    const MsgResult answer = MessageService::instance().message(
        mainText(61) + "\n" + mainText(62), mainText(63), MsgType::Information,
        MsgButtons::YesNo);
    if (answer != MsgResult::Yes) {
        // The list has already moved to the new engine; this selects the project's own again, so
        // that list and project agree.
        p.SelectEngine(p.EngineCaption);
        return;
    }
    // The case tree is closed before the cases it deals with are reloaded.
    if (m_forms && m_forms->CaseRun)
        m_forms->CaseRun->CloseCaseTree();
    switchProjectEngine(p);
    SwitchEditMode(0);
    // Undo steps recorded before the switch would bring back values of the former engine, so they
    // are dropped once the data is replaced.
    p.DataUndo->Clear();
    closeViews();
    if (m_plan)
        m_plan->SetMode(1);
    mSectionEditClick();
}

// A null Sender skips the list window and only rebuilds the menu. Otherwise the rebuild follows
// the window, so that the menu takes up what was edited there. Key 64 means the window texts 64,
// 65 and 66.
void TfrmMain::OutputOption1Click(QObject* Sender)
{
    if (Sender)
        showToolList(64, m_project->PostPlugins.get());
    rebuildToolMenu(N3, N16, true);
}

// The same for the tools that run before a calculation, with texts 67 to 69 and the menu N1.
void TfrmMain::EditOption1Click(QObject* Sender)
{
    if (Sender)
        showToolList(67, m_project->PrePlugins.get());
    rebuildToolMenu(N1, N1Separator, false);
}

// The texts of main firstKey and the two keys after it caption the registration dialog, its
// path label and the list window.
void TfrmMain::showToolList(int firstKey, TVeksPlugin* list)
{
    if (!m_forms)
        return;
    m_forms->frmDispAdd->setWindowTitle(mainText(firstKey));
    m_forms->frmDispAdd->SetPathLabel(mainText(firstKey + 1));
    m_forms->frmDispPlugIn->setWindowTitle(mainText(firstKey + 2));
    // The one list window serves both kinds of tool, so captions and list are set anew before each
    // showing.
    m_forms->frmDispPlugIn->SetList(list);
    m_forms->frmDispPlugIn->FormShow();
    MessageService::instance().runModal(*m_forms->frmDispPlugIn);
}

void TfrmMain::rebuildToolMenu(QMenu* menu, QAction* after, bool results)
{
    // A copy of the list, so removing actions in the loop does not shift the positions still to
    // come.
    const QList<QAction*> items = menu->actions();
    // Only what stands behind the given action is removed. That action must be in the menu: if it
    // were not found, indexOf would give -1 and the loop would start at 0, clearing the fixed
    // entries too.
    for (qsizetype k = items.indexOf(after) + 1; k < items.size(); ++k) {
        menu->removeAction(items[k]);
        // removeAction does not delete. The deletion waits for the event loop, as the action may
        // still be in the middle of a signal.
        items[k]->deleteLater();
    }
    const TVeksPlugin& tools = results ? *m_project->PostPlugins : *m_project->PrePlugins;
    for (int i = 0; i < tools.Count(); ++i) {
        QAction* item = menu->addAction(tools.GetItem(i)->Caption);
        item->setData(tools.GetItem(i)->Index);
        // The captured i is the position in the list, not the Index stored as data, so the menu
        // has to be rebuilt whenever the list changes.
        if (results)
            connect(item, &QAction::triggered, this, [this, i] { N3D1Click(i); });
        else
            connect(item, &QAction::triggered, this, [this, i] { N3D2Click(i); });
    }
}

void TfrmMain::N3D2Click(int tool)
{
    TRProject& p = *m_project;
    // Menu entries carry a position from the time they were built, so it is checked against the
    // list as it is now.
    if (tool < 0 || tool >= p.PrePlugins->Count())
        return;
    // A tool started without its hand-over file would work on another project's grid.
    QDir().mkpath(p.ProgramDir + "Pre");
    if (!p.WritePreIni()) {
        ShowError(GetLangText(QStringLiteral("Wizard"), QStringLiteral("str3")) + "\n"
                      + p.ProgramDir + "Pre/Pre.ini",
                  mainText(37));
        return;
    }
    // Reached only once Pre.ini is written, so the tool finds both files when it starts.
    SaveDrawData(p.DataDir + "DrawData.csv");
    const QString program = p.PrePlugins->GetItem(tool)->ExePath;
    const QFileInfo info(program);
    // A path that is not a file ends the command without a message; the hand-over files are
    // written by then.
    if (!info.isFile())
        return;
    // A program starts in its own folder; any other file goes to the desktop's opener.
    if (ProcessService::IsExecutableFile(info.absoluteFilePath()))
        ProcessService::Start(info.absoluteFilePath(), {}, info.absolutePath());
    else
        MessageService::instance().openDocument(info.absoluteFilePath());
}

void TfrmMain::About1Click()
{
    // The form comes back as a plain widget and is run only if it is a dialog. Without a form set
    // nothing happens.
    if (QWidget* box = m_forms ? m_forms->Form(QStringLiteral("TfrmAboutBox")) : nullptr) {
        if (auto* dialog = qobject_cast<QDialog*>(box))
            MessageService::instance().runModal(*dialog);
    }
}

void TfrmMain::HelpTop1Click()
{
    const QString code = LanguageCode();
    const QString& dir = m_project->ProgramDir;
    // Code "1" opens the English help and "0" the Japanese one; any other language opens the
    // program folder itself, where the user can choose.
    const QString help = code == QLatin1String("1")   ? dir + "VekShelpEN.chm"
                         : code == QLatin1String("0") ? dir + "VekShelpJP.chm"
                                                      : dir;
    MessageService::instance().openDocument(help);
}

void TfrmMain::mProjectLinkClick()
{
    const MsgResult answer = MessageService::instance().message(
        mainText(59), QCoreApplication::applicationName(), MsgType::Confirmation,
        MsgButtons::YesNo);
    if (answer != MsgResult::Yes)
        return;
    QString failed;
    // The absolute path of the running program is registered, so moving the program afterwards
    // calls for this command again.
    const VekAssociation association{QString(),
                                     QFileInfo(QCoreApplication::applicationFilePath())
                                         .absoluteFilePath(),
                                     mainText(60)};
    if (!WriteVekAssociation(association, &failed))
        ShowError(GetLangText(QStringLiteral("ProjectCmd"), QStringLiteral("str2")) + "\n"
                      + failed,
                  mainText(37));
}

void TfrmMain::closeViews()
{
    if (!m_forms)
        return;
    for (const char* name : {"TfrmLengView", "TfrmOverView", "TfrmPointEdit", "TfrmSerfaceView",
                             "TfrmDmPointView", "TfrmYokodanView", "TfrmCalcdataView"}) {
        // Form may return null, and views that are not visible are left alone.
        if (QWidget* view = m_forms->Form(QString::fromLatin1(name)); view && view->isVisible())
            view->close();
    }
}

// Removes the folder itself along with its contents. A path that names an ordinary file is left
// untouched.
void TfrmMain::ClearDataFolder(const QString& Folder)
{
    const QString folder = Folder.trimmed();
    const QFileInfo info(folder);
    // A link is removed as a link: nothing is deleted through it.
    if (info.isSymLink())
        QFile::remove(folder);
    else if (info.isDir())
        QDir(folder).removeRecursively();
    // Pending events are handled here, so other handlers can run before the caller continues.
    QCoreApplication::processEvents();
}

// The functions from here to the end of the file only hand over to the case runner and do nothing
// while there is none.
void TfrmMain::LockForRun()
{
    if (m_forms && m_forms->CaseRun)
        m_forms->CaseRun->LockForRun();
}

void TfrmMain::TimerXTimer()
{
    if (m_forms && m_forms->CaseRun)
        m_forms->CaseRun->TimerXTimer();
}

void TfrmMain::Timer4Timer()
{
    if (m_forms && m_forms->CaseRun)
        m_forms->CaseRun->Timer4Timer();
}

void TfrmMain::Timer5Timer()
{
    if (m_forms && m_forms->CaseRun)
        m_forms->CaseRun->Timer5Timer();
}

void TfrmMain::mCompCaseClick()
{
    if (m_forms && m_forms->CaseRun)
        m_forms->CaseRun->ShowCaseTree();
}

void TfrmMain::mCompDlgClick()
{
    if (m_forms && m_forms->CaseRun)
        m_forms->CaseRun->ShowRunDialog();
}

// Takes a position in PostPlugins, both from the tool menu and from the wizard's viewer menu, and
// passes it on unchanged.
void TfrmMain::N3D1Click(int tool)
{
    if (m_forms && m_forms->CaseRun)
        m_forms->CaseRun->ShowResult(tool);
}
