/*
 * Runs the attribute tool bar: the choice in ComboBox1 becomes the project's edited attribute, and
 * the plan's attribute display is refreshed to match. Show starts a session by resetting the
 * plan's undo history, filling the list and then calling ComboBox1Change itself, since the list is
 * filled with its signals blocked. Plan, Project and ComboBox1 must be set before Show.
 */
#include "TfrmAttrEdit.h"

#include "LangText.h"
#include "MessageService.h"
#include "TRCalcData.h"
#include "TRProject.h"
#include "TRSurEdit.h"
#include "TfrmAttrSet.h"
#include "TfrmSectionEdit.h"
#include "TfrmSetNumber.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>

TfrmAttrEdit::TfrmAttrEdit(QObject* parent) : QObject(parent) {}

void TfrmAttrEdit::BindHandlers()
{
    if (ComboBox1)
        connect(ComboBox1, &QComboBox::currentIndexChanged, this,
                &TfrmAttrEdit::ComboBox1Change);
    if (ToolButton8)
        connect(ToolButton8, &QToolButton::clicked, this, &TfrmAttrEdit::ToolButton8Click);
}

void TfrmAttrEdit::Show()
{
    QStringList names;
    for (int k = 1; k <= 3; ++k)
        names << GetLangText(QStringLiteral("CalcdataTable"), QStringLiteral("str%1").arg(k));
    Plan->ResetAttrUndo();
    Plan->RefreshAttrDisplay();
    {
        const QSignalBlocker block(ComboBox1);
        ComboBox1->clear();
        ComboBox1->addItems({names[0], names[1]});
        if (Project->CalcData->AttrDefs.size() >= 3)
            ComboBox1->addItem(names[2]);
    }
    ShowSettings();
    ComboBox1Change();
}

void TfrmAttrEdit::ShowSettings()
{
    ComboBox1->setEnabled(false);
    {
        const QSignalBlocker block(ComboBox1);
        // An EditAttr outside the list, such as 2 when two names are shown, selects nothing, and
        // ComboBox1Change then returns at once.
        const int k = Project->SurEdit->EditAttr;
        ComboBox1->setCurrentIndex(k >= 0 && k < ComboBox1->count() ? k : -1);
    }
    ComboBox1->setEnabled(true);
}

void TfrmAttrEdit::ComboBox1Change()
{
    const int k = ComboBox1->currentIndex();
    if (k < 0)
        return;
    TRSurEdit& settings = *Project->SurEdit;
    const auto& defs = Project->CalcData->AttrDefs;
    const bool edge = k < int(defs.size()) && defs[std::size_t(k)].IsEdge != 0;
    if (Panel1)
        Panel1->setText(
            GetLangText(QStringLiteral("AttrEdit"), edge ? QStringLiteral("str2")
                                                         : QStringLiteral("str1")));
    // Each change of attribute puts the input value back to a default, 0.03 for the first
    // attribute and 1 for the others.
    settings.Value = k == 0 ? 0.03 : 1;
    settings.Modified = true;
    Plan->RefreshAttrDisplay();
    // A disabled box marks a change made by the program, which must not alter EditAttr.
    if (!ComboBox1->isEnabled())
        return;
    settings.EditAttr = k;
    Plan->RefreshAttrDisplay();
    if (SetNumber && SetNumber->isVisible())
        SetNumber->RefreshValue();
    Plan->UndoButtonOnOff();
}

void TfrmAttrEdit::ToolButton8Click()
{
    if (!AttrSet)
        return;
    // FormShow reads the project, so it has to be set first.
    AttrSet->Project = Project;
    AttrSet->FormShow();
    MessageService::instance().runModal(*AttrSet);
    Plan->RefreshAttrDisplay();
}
