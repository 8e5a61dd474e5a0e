/*
 * Fills one tool record from a form with name, tool file, author and comment. The caller passes
 * the list, the record and the target folder through Show, calls FormShow to load the fields and
 * then runs the dialog. The record changes only after Button1Click has passed its name checks and
 * installed the file; the dialog then closes as accepted, while cancelling leaves the record as it
 * was.
 */
#include "TfrmDispAdd.h"

#include "CommaText.h"
#include "DialogRows.h"
#include "FileDialogTexts.h"
#include "LangText.h"
#include "MessageService.h"
#include "PluginFiles.h"
#include "TRProject.h"
#include "TVeksPlugin.h"
#include "TranslateForm.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

QString text(const char* key)
{
    return GetLangText(QStringLiteral("DispAdd"), QString::fromLatin1(key));
}

}  // namespace

TfrmDispAdd::TfrmDispAdd(TRProject& project, QWidget* parent)
    : QDialog(parent), m_project(project)
{
    setObjectName(QStringLiteral("frmDispAdd"));
    auto named = [this](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit3 = named(new QLineEdit(this), "Edit3");
    // Typing is blocked here, so the user changes the path through Button3 alone.
    Edit3->setReadOnly(true);
    Edit2 = named(new QLineEdit(this), "Edit2");
    Memo1 = named(new QPlainTextEdit(this), "Memo1");
    Label3 = named(new QLabel(QStringLiteral("パス"), this), "Label3");
    Button3 = named(new QPushButton(QStringLiteral("..."), this), "Button3");
    Button1 = named(new QPushButton(QStringLiteral("登録"), this), "Button1");
    Button2 = named(new QPushButton(QStringLiteral("キャンセル"), this), "Button2");
    OpenDialog1 = new FileDialogTexts(QStringLiteral("OpenDialog1"), this);
    OpenDialog1->setFilter(QStringLiteral("Tools (*)"));

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("名称"), Edit1);
    form->addRow(Label3, FieldWithButton(Edit3, Button3));
    form->addRow(QStringLiteral("登録者"), Edit2);
    form->addRow(QStringLiteral("コメント"), Memo1);
    AddButtonRow(form, Button1, Button2);
    resize(480, 260);

    connect(Button1, &QPushButton::clicked, this, &TfrmDispAdd::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, &TfrmDispAdd::Button3Click);
}

// Opens no window: it just stores what FormShow and Button1Click work on, so it must come before
// both.
void TfrmDispAdd::Show(TVeksPlugin* list, TVeksPluginItem* item, const QString& targetFolder)
{
    m_list = list;
    m_item = item;
    m_target = targetFolder;
}

void TfrmDispAdd::SetPathLabel(const QString& text)
{
    Label3->setText(text);
}

void TfrmDispAdd::FormShow()
{
    // Clears the result of an earlier run, as the same dialog object can be shown again.
    setResult(QDialog::Rejected);
    TranslateForm(QStringLiteral("frmDispAdd"));
    if (!m_item)
        return;
    Edit1->setText(m_item->Caption);
    Edit3->setText(m_item->ExePath);
    Edit2->setText(m_item->Author);
    Memo1->setPlainText(CommentLines(m_item->Comment).join('\n'));
}

void TfrmDispAdd::Button3Click()
{
    const QString chosen =
        MessageService::instance().openFileName(OpenDialog1->question(m_project.ProgramDir));
    // An empty answer means that no file was chosen, and the old path stays.
    if (!chosen.isEmpty())
        Edit3->setText(chosen);
}

void TfrmDispAdd::Button1Click()
{
    const QString name = Edit1->text().trimmed();
    bool duplicate = false;
    // The record being edited is skipped, so it can keep its own name. Both sides are trimmed, so
    // "Plot " and "Plot" clash.
    for (int i = 0; i < m_list->Count(); ++i)
        duplicate = duplicate || (m_list->GetItem(i) != m_item
                                  && m_list->GetItem(i)->Caption.trimmed() == name);
    if (name.isEmpty() || duplicate) {
        ShowWarning(text("str1"), text("str2"));
        return;
    }
    if (!IsValidPluginCaption(name)) {
        ShowWarning(text("str3") + "\n" + name, text("str2"));
        return;
    }
    // The work is done on a copy, so a failed install returns with the listed record unchanged.
    TVeksPluginItem registered = *m_item;
    QString failed;
    if (!InstallToolFile(registered, m_project.ProgramDir + m_target, Edit3->text(), &failed)) {
        ShowWarning(text("str4") + "\n" + failed, text("str2"));
        return;
    }
    registered.Caption = name;
    // Both sets are emptied on every registration, also when an existing tool is edited.
    registered.InitSet.clear();
    registered.AttrSet.clear();
    registered.Author = Edit2->text();
    // The memo's lines are packed into one comma-text string, which FormShow splits again with
    // CommentLines.
    registered.Comment = ToCommaText(MemoLines(Memo1->toPlainText()));
    *m_item = registered;
    accept();
}
