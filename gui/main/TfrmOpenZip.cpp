/*
 * Asks for a project archive and a target folder and, once both exist on disk, stores them in the
 * project; nothing is unpacked here. Button1Click and Button2Click fill the two edits through
 * pickers, and Button3Click validates the edits, so typed paths are checked as well. The dialog
 * closes with 1 after OK and 2 after the cancel button.
 */
#include "TfrmOpenZip.h"

#include "FileDialogTexts.h"
#include "LabeledEdit.h"
#include "MessageService.h"
#include "TRProject.h"
#include "TranslateForm.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TfrmOpenZip::TfrmOpenZip(TRProject& project, QWidget* parent)
    : QDialog(parent)
    , m_project(project)
{
    setObjectName(QStringLiteral("frmOpenZip"));
    setWindowTitle(QStringLiteral("アーカイブを展開する"));
    auto* grid = new QGridLayout(this);
    auto button = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    LabeledEdit1 = new LabeledEdit(QStringLiteral("LabeledEdit1"), this);
    Button1 = button("Button1", QStringLiteral("参照..."));
    LabeledEdit2 = new LabeledEdit(QStringLiteral("LabeledEdit2"), this);
    Button2 = button("Button2", QStringLiteral("参照..."));
    Button3 = button("Button3", QStringLiteral("OK"));
    Button3->setDefault(true);
    Button4 = button("Button4", QStringLiteral("キャンセル"));
    grid->addWidget(LabeledEdit1, 0, 0);
    grid->addWidget(Button1, 0, 1, Qt::AlignBottom);
    grid->addWidget(LabeledEdit2, 1, 0);
    grid->addWidget(Button2, 1, 1, Qt::AlignBottom);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(Button3);
    row->addWidget(Button4);
    grid->addLayout(row, 2, 0, 1, 2);
    OpenDialog1 = new FileDialogTexts(QStringLiteral("OpenDialog1"), this);
    OpenDialog1->setFilter(QStringLiteral("圧縮されたプロジェクト (*.zip)|*.zip"));
    connect(Button1, &QPushButton::clicked, this, &TfrmOpenZip::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmOpenZip::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TfrmOpenZip::Button3Click);
    // Escape or closing the window gives QDialog's own 0, so callers have to test for 1 and not
    // for a nonzero result.
    connect(Button4, &QPushButton::clicked, this, [this] { done(2); });
    resize(460, 150);
}

void TfrmOpenZip::FormShow()
{
    TranslateForm(QStringLiteral("frmOpenZip"));
}

void TfrmOpenZip::Button1Click()
{
    const QString path =
        MessageService::instance().openFileName(OpenDialog1->question(m_project.LookUpDir));
    if (!path.isEmpty())
        LabeledEdit1->setText(path);
}

void TfrmOpenZip::Button2Click()
{
    // The picker opens in the folder picked last, or in LookUpDir until one has been picked.
    const QString folder = MessageService::instance().folderName(
        QStringLiteral("Please specify a directory"),
        LastFolder.isEmpty() ? m_project.LookUpDir : LastFolder);
    if (!folder.isEmpty())
        LastFolder = folder;
    LabeledEdit2->setText(LastFolder);
}

void TfrmOpenZip::Button3Click()
{
    const QString archive = LabeledEdit1->text().trimmed();
    const QString folder = LabeledEdit2->text().trimmed();
    // A missing file keeps the dialog open and moves the focus to the field at fault; no message
    // is shown.
    if (archive.isEmpty() || !QFileInfo(archive).isFile()) {
        LabeledEdit1->edit()->setFocus();
        return;
    }
    // The target has to exist already, as it is not created here.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        LabeledEdit2->edit()->setFocus();
        return;
    }
    // Both fields are set after both checks, so a refused OK leaves the earlier pair in the
    // project intact.
    m_project.ZipFile = archive;
    m_project.UnzipFolder = folder;
    done(1);
}
