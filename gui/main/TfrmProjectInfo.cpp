/*
 * Shows a project's properties and hands back the edited ones. The caller passes a Values to
 * load(), runs the dialog and reads values() if it was accepted; the dialog itself changes nothing
 * in the project.
 */
#include "TfrmProjectInfo.h"

#include "CommaText.h"
#include "DialogRows.h"
#include "TranslateForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TfrmProjectInfo::TfrmProjectInfo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProjectInfo"));
    setWindowTitle(QStringLiteral("プロジェクトのプロパティ"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    lblDate = new QLabel(this);
    lblDate->setObjectName(QStringLiteral("lblDate"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    StaticText1 = new QLabel(this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("キャンセル"), this);
    Button2->setObjectName(QStringLiteral("Button2"));

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("作成者"), Edit1);
    form->addRow(QStringLiteral("作成日"), lblDate);
    form->addRow(QStringLiteral("コメント"), Memo1);
    form->addRow(QStringLiteral("計算エンジン"), StaticText1);
    AddButtonRow(form, Button1, Button2);
    resize(420, 260);

    connect(Button1, &QPushButton::clicked, this, &TfrmProjectInfo::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmProjectInfo::Button2Click);
}

// Keeps the whole set in m_loaded, because the date and the engine are only displayed and values()
// returns them from there.
void TfrmProjectInfo::load(const Values& values)
{
    m_loaded = values;
    Edit1->setText(values.Author);
    lblDate->setText(values.CreateDate);
    Memo1->setPlainText(values.Comment.join('\n'));
    StaticText1->setText(values.Engine);
    FormShow();
}

TfrmProjectInfo::Values TfrmProjectInfo::values() const
{
    // Author and comment come from the widgets. The comment is split back into lines, the reverse
    // of the join in load().
    return {Edit1->text(), m_loaded.CreateDate, MemoLines(Memo1->toPlainText()), m_loaded.Engine};
}

void TfrmProjectInfo::FormShow()
{
    // load() can be called again on the same dialog, so an earlier Accepted is cleared before the
    // next showing.
    setResult(QDialog::Rejected);
    TranslateForm(QStringLiteral("frmProjectInfo"));
}

void TfrmProjectInfo::Button1Click()
{
    done(QDialog::Accepted);
}

void TfrmProjectInfo::Button2Click()
{
    done(QDialog::Rejected);
}
