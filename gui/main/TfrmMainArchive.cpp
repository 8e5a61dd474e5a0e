// The project archive: export through the project menu, import from the title screen, and the
// opening of the unpacked project.

#include "TfrmMain.h"

#include "FileDialogTexts.h"
#include "LangText.h"
#include "MessageService.h"
#include "ProjectArchive.h"
#include "RiverFileText.h"
#include "Rprj.h"
#include "TFormSet.h"
#include "TRMeshData.h"
#include "TRProject.h"
#include "TfrmOpenZip.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QToolButton>

namespace {

// The number becomes the key, so archiveText(3) looks up "str3" in the Archive section. Text 4
// needs a %1 place, because UnzipProject puts the count of replaced files there.
QString archiveText(int n)
{
    return GetLangText(QStringLiteral("Archive"), QStringLiteral("str%1").arg(n));
}

// Tied to scope so that every return path restores the cursor. Qt stacks override cursors, so each
// set needs exactly one restore.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

void TfrmMain::N18Click()
{
    TRProject& p = *m_project;
    // Only a project saved as it stands is packed.
    if (!Save1Click())
        return;
    // The proposal is the project's own folder and base name: river.vek suggests river.zip.
    FileQuestion question = SaveDialog2->question(
        QFileInfo(p.ProjectFile).absolutePath(),
        QFileInfo(ChangeFileExt(p.ProjectFile, QStringLiteral(".zip"))).fileName());
    if (question.filter.isEmpty())
        question.filter = QStringLiteral("Zip (*.zip)");
    QString archive = MessageService::instance().saveFileName(question);
    if (archive.isEmpty())
        return;
    // Only a name without any suffix gets one: "river" becomes "river.zip", but "river.v2" counts
    // as having the suffix "v2" and stays as typed.
    if (QFileInfo(archive).suffix().isEmpty())
        archive += ".zip";
    WaitCursor wait;
    QString reason;
    if (!WriteProjectArchive(p.ProjectFile, archive, &reason))
        ShowError(archiveText(1) + "\n" + archive + "\n" + reason, MainText(37));
}

void TfrmMain::Label3Click()
{
    if (!m_forms || !m_forms->frmOpenZip)
        return;
    TfrmOpenZip& dialog = *m_forms->frmOpenZip;
    dialog.FormShow();
    if (MessageService::instance().runModal(dialog) != 1)
        return;
    WaitCursor wait;
    const QString project = UnzipProject();
    if (!project.isEmpty())
        OpenProjectPath(project);
}

// Checks run before UnpackArchive is called: an unreadable archive, then a refused entry, then the
// question about replacing files. An empty result tells the caller to open nothing; the user has
// already been told why, or declined.
QString TfrmMain::UnzipProject()
{
    TRProject& p = *m_project;
    const QString archive = p.ZipFile.trimmed();
    const QString folder = p.UnzipFolder.trimmed();
    const ArchivePlan plan = PlanArchiveImport(archive, folder);
    if (!plan.readable) {
        ShowError(archiveText(2) + "\n" + archive + "\n" + plan.error, MainText(37));
        return QString();
    }
    if (!plan.refusedEntry.isEmpty()) {
        ShowError(archiveText(3) + "\n" + plan.refusedEntry, MainText(37));
        return QString();
    }
    // Asked only when something would be replaced; any answer but Yes cancels.
    if (plan.replaced > 0
        && MessageService::instance().message(
               archiveText(4).arg(plan.replaced) + "\n" + folder, MainText(37),
               MsgType::Warning, MsgButtons::YesNo)
               != MsgResult::Yes)
        return QString();
    QString project;
    QString failed;
    if (!UnpackArchive(archive, folder, &project, &failed)) {
        ShowError(archiveText(5) + "\n" + failed, MainText(37));
        return QString();
    }
    // Unpacking succeeded here, so the files stay in the folder even though there is no project to
    // open.
    if (project.isEmpty())
        ShowWarning(archiveText(6) + "\n" + archive, MainText(37));
    return project;
}

// Looks in the folder itself, not in subfolders, and returns absolute paths in no set order. A
// blank folder means the current directory to QDir.
QStringList TfrmMain::FindProjectFiles(const QString& folder) const
{
    QStringList found;
    const QDir dir(folder.trimmed());
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.vek")},
                                                  QDir::Files | QDir::Hidden | QDir::System,
                                                  QDir::Unsorted);
    for (const QFileInfo& f : files)
        found << f.absoluteFilePath();
    return found;
}

void TfrmMain::OpenProjectPath(const QString& path)
{
    TRProject& p = *m_project;
    // The order matters: settleOpened works on the project that readProject has just loaded, and
    // is skipped when that fails.
    if (!readProject(path) || !settleOpened())
        return;
    // Both values are taken before openCommon runs, so the test and the restore below use the
    // state from before it.
    const int saved = p.SurEdit->WizStep;
    const int opened = OpenedFromTitle;
    openCommon("VekS - " + ChangeFileExt(path, QString()));
    for (int n : {90, 91})
        ToolButton(n)->setEnabled(false);
    if (saved == 1)
        OpenedFromTitle = opened;
}
