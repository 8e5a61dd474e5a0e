/*
 * Lets the user pick one of the project's cases by title. FormShow fills the list, and the buttons
 * do no more than close the dialog, with 1 to run and 2 to cancel; the choice stays in ComboBox1
 * for the caller to read.
 */
#include "TfrmOutCase.h"

#include "DialogRows.h"
#include "TRParamList.h"
#include "TRProject.h"
#include "TranslateForm.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmOutCase::TfrmOutCase(TRProject& project, QWidget* parent)
    : QDialog(parent)
    , m_project(project)
{
    setObjectName(QStringLiteral("frmOutCase"));
    setWindowTitle(QStringLiteral("ケースの選択"));
    auto* column = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("表示するケース"), this);
    label->setObjectName(QStringLiteral("Label1"));
    column->addWidget(label);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    column->addWidget(ComboBox1);
    Button1 = new QPushButton(QStringLiteral("実行"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("キャンセル"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    AddButtonRow(column, Button1, Button2);
    connect(Button1, &QPushButton::clicked, this, [this] { done(1); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(2); });
    resize(320, 120);
}

// Has to run before each showing, because the constructor leaves the list empty and cases may have
// changed since the last one.
void TfrmOutCase::FormShow()
{
    FillCaseChoice(ComboBox1, *m_project.ParamList);
    TranslateForm(QStringLiteral("frmOutCase"));
}
