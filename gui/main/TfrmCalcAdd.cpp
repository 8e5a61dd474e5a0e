/*
 * Collects the name, three files, author and comment of one engine and registers them in the
 * record that Item points to. The caller sets Item and calls FormShow before running the dialog.
 * The file buttons fill the path fields through chooseFile; Button1Click then checks the input,
 * has the files copied and only then writes the record, so a refused or failed registration leaves
 * it as it was. Closing as accepted comes after that.
 */
#include "TfrmCalcAdd.h"

#include "CommaText.h"
#include "DialogRows.h"
#include "FileDialogTexts.h"
#include "LangText.h"
#include "LanguageChoice.h"
#include "MessageService.h"
#include "PackFile.h"
#include "PluginFiles.h"
#include "Rprj.h"
#include "TRProject.h"
#include "TVeksPlugin.h"
#include "TranslateForm.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

QString text(const char* key)
{
    return GetLangText(QStringLiteral("CalcAdd"), QString::fromLatin1(key));
}

QLineEdit* field(QWidget* parent, const char* name, bool readOnly)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(readOnly);
    return edit;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

}  // namespace

TfrmCalcAdd::TfrmCalcAdd(TRProject& project, QWidget* parent)
    : QDialog(parent), m_project(project)
{
    setObjectName(QStringLiteral("frmCalcAdd"));
    setWindowTitle(QStringLiteral("計算エンジンの登録"));
    Edit1 = field(this, "Edit1", false);
    // The three path fields are read-only, so a path gets in only through its file button or from
    // the record in FormShow.
    Edit3 = field(this, "Edit3", true);
    Edit4 = field(this, "Edit4", true);
    Edit5 = field(this, "Edit5", true);
    Edit2 = field(this, "Edit2", false);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Button3 = button(this, "Button3", QStringLiteral("..."));
    Button4 = button(this, "Button4", QStringLiteral("..."));
    Button5 = button(this, "Button5", QStringLiteral("..."));
    Button1 = button(this, "Button1", QStringLiteral("登録"));
    Button2 = button(this, "Button2", QStringLiteral("キャンセル"));
    OpenDialog1 = new FileDialogTexts(QStringLiteral("OpenDialog1"), this);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("名称"), Edit1);
    form->addRow(QStringLiteral("プログラム"), FieldWithButton(Edit3, Button3));
    form->addRow(QStringLiteral("パラメータ雛形"), FieldWithButton(Edit4, Button4));
    form->addRow(QStringLiteral("属性定義"), FieldWithButton(Edit5, Button5));
    form->addRow(QStringLiteral("登録者"), Edit2);
    form->addRow(QStringLiteral("コメント"), Memo1);
    AddButtonRow(form, Button1, Button2);
    resize(520, 320);

    connect(Button1, &QPushButton::clicked, this, &TfrmCalcAdd::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, &TfrmCalcAdd::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TfrmCalcAdd::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TfrmCalcAdd::Button5Click);
}

void TfrmCalcAdd::FormShow()
{
    // The same dialog object may be shown again, so the result of an earlier run is cleared first.
    setResult(QDialog::Rejected);
    if (Item) {
        Edit1->setText(Item->Caption);
        Edit3->setText(Item->ExePath);
        Edit4->setText(Item->InitSet);
        Edit5->setText(Item->AttrSet);
        Edit2->setText(Item->Author);
        // The comment is stored as one comma text and edited as lines; Button1Click turns the
        // lines back with ToCommaText.
        Memo1->setPlainText(CommentLines(Item->Comment).join('\n'));
    }
    TranslateForm(QStringLiteral("frmCalcAdd"));
}

void TfrmCalcAdd::chooseFile(QLineEdit* field, const QString& filter)
{
    FileQuestion question = OpenDialog1->question(QFileInfo(field->text()).absolutePath(),
                                                  QFileInfo(field->text()).fileName());
    question.filter = filter;
    // An empty answer means nothing was chosen and keeps the earlier path.
    const QString chosen = MessageService::instance().openFileName(question);
    if (!chosen.isEmpty())
        field->setText(chosen);
}

void TfrmCalcAdd::Button3Click()
{
    chooseFile(Edit3, QStringLiteral("All files (*)"));
}

void TfrmCalcAdd::Button4Click()
{
    chooseFile(Edit4, QStringLiteral("Parameter templates (*.dat);;All files (*)"));
}

void TfrmCalcAdd::Button5Click()
{
    chooseFile(Edit5, QStringLiteral("Attribute files (*.txt);;All files (*)"));
}

// Runs through the checks without stopping at the first failure, so one attempt can bring several
// warnings. Expects name already trimmed and root ending in a separator, because file names are
// appended to it directly.
bool TfrmCalcAdd::checksPass(const QString& root, const QString& name)
{
    bool ok = true;
    auto refuse = [&](const QString& message) {
        ShowWarning(message, text("str2"));
        ok = false;
    };
    // The name becomes a folder: it must be one plain folder name.
    if (!IsValidPluginCaption(name))
        refuse(text("str8") + "\n" + name);
    const TVeksPlugin& engines = *m_project.CalcPlugins;
    for (int i = 0; i < engines.Count(); ++i) {
        const TVeksPluginItem* other = engines.GetItem(i);
        // The record being registered already stands in the engine list, so it must not count as
        // its own duplicate. The other caption is trimmed because name is; the comparison is
        // case-sensitive.
        if (other != Item && other->Caption.trimmed() == name) {
            refuse(text("str1"));
            break;
        }
    }
    const std::pair<QLineEdit*, const char*> files[] = {
        {Edit3, "str3"}, {Edit4, "str4"}, {Edit5, "str5"}};
    for (const auto& [edit, key] : files) {
        // Looks for the bare file name directly in root, not in the engine's own folder: with
        // solver.exe picked, an existing solver.exe beside the engine folders refuses the
        // registration.
        if (QFileInfo::exists(root + QFileInfo(edit->text()).fileName()))
            refuse(text(key));
    }
    return ok;
}

void TfrmCalcAdd::Button1Click()
{
    const QString root = EngineRoot(m_project.ProgramDir, LanguageCode());
    const QString name = Edit1->text().trimmed();
    // Missing input is answered by moving the focus, without a message.
    if (name.isEmpty()) {
        Edit1->setFocus();
        return;
    }
    const std::pair<QLineEdit*, QPushButton*> paths[] = {
        {Edit3, Button3}, {Edit4, Button4}, {Edit5, Button5}};
    for (const auto& [edit, choose] : paths) {
        if (edit->text().isEmpty()) {
            choose->setFocus();
            return;
        }
    }
    if (!checksPass(root, name))
        return;

    // Works on a copy so that a failed installation leaves the listed record unchanged. Item must
    // be set by now.
    TVeksPluginItem registered = *Item;
    QString failed;
    if (!InstallEngineFiles(registered, root + name, {Edit3->text(), Edit4->text(), Edit5->text()},
                            &failed)) {
        ShowWarning(text("str9") + "\n" + failed, text("str2"));
        return;
    }
    registered.Caption = name;
    registered.Author = Edit2->text();
    registered.Comment = ToCommaText(MemoLines(Memo1->toPlainText()));
    *Item = registered;
    // Packing comes after the record is written because it works on the path the record now holds.
    // Answering no leaves the file as it is and still registers the engine.
    if (!IsPackedFile(Item->InitSet)
        && MessageService::instance().message(text("str6"), QString(), MsgType::Warning,
                                              MsgButtons::YesNo) == MsgResult::Yes)
        PackFile(Item->InitSet);
    if (!IsPackedFile(Item->AttrSet)
        && MessageService::instance().message(text("str7"), QString(), MsgType::Warning,
                                              MsgButtons::YesNo) == MsgResult::Yes)
        PackFile(Item->AttrSet);
    accept();
}
