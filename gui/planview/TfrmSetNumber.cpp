/*
 * Lets the user set one attribute on the selected nodes, through a number box for real attributes
 * and a True/False list for the others. RefreshValue picks the box and fills it from the first
 * selected node; leaving a box stores its content in SetValue or SetFlag. OK and Apply store the
 * box once more, then write the value to the nodes, save the grid and push an undo step, putting
 * the old values back if the save fails. Project and Plan must be set before the user can edit or
 * apply anything.
 */
#include "TfrmSetNumber.h"

#include "LangText.h"
#include "MessageService.h"
#include "NodeAttrValues.h"
#include "TRCalcData.h"
#include "TRProject.h"
#include "TRSurEdit.h"
#include "TfrmSectionEdit.h"
#include "TranslateForm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

template <typename T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Entries of -1 are empty places in the selection and are skipped; the result is -1 when no node
// is left.
int firstSelected(const std::vector<int>& nodes)
{
    for (int n : nodes)
        if (n != -1)
            return n;
    return -1;
}

} // namespace

TfrmSetNumber::TfrmSetNumber(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSetNumber"));
    setWindowTitle(QStringLiteral("属性値の設定"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Label1 = named(new QLabel(QStringLiteral("設定する値を入力してください"), this), "Label1");
    Edit1 = named(new QLineEdit(this), "Edit1");
    ComBox = named(new QComboBox(this), "ComBox");
    // The order and the English text both matter: RefreshValue selects index 0 for true, and
    // ComBoxExit compares the text with "True".
    ComBox->addItems({QStringLiteral("True"), QStringLiteral("False")});
    Button1 = named(new QPushButton(QStringLiteral("OK"), this), "Button1");
    Button2 = named(new QPushButton(QStringLiteral("キャンセル"), this), "Button2");
    Button3 = named(new QPushButton(QStringLiteral("適用"), this), "Button3");
    // Qt makes push buttons in a dialog auto-default, so Enter could press them; for these two
    // that is turned off, and Enter in Edit1 is handled by eventFilter.
    Button1->setAutoDefault(false);
    Button3->setAutoDefault(false);
    auto* column = new QVBoxLayout(this);
    column->addWidget(Label1);
    column->addWidget(Edit1);
    column->addWidget(ComBox);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    column->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &TfrmSetNumber::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmSetNumber::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TfrmSetNumber::Button3Click);
    connect(Edit1, &QLineEdit::editingFinished, this, [this] { Edit1Exit(); });
    // The activated signal comes from a choice by the user, so RefreshValue can set the index
    // without storing a value.
    connect(ComBox, &QComboBox::activated, this, &TfrmSetNumber::ComBoxExit);
    Edit1->installEventFilter(this);
}

bool TfrmSetNumber::NumberKey(QChar key)
{
    return key.isDigit() || key == QChar('.') || key == QChar('\b');
}

// Returning true swallows the key. Enter stores the number and applies it with the dialog left
// open; if the text is empty or not a number, nothing is applied.
bool TfrmSetNumber::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (Edit1Exit())
                Button3Click();
            return true;
        }
        const QString text = key->text();
        // Keys without printable text, such as arrows and shortcuts, pass through. A typed minus
        // or letter is stopped, but pasted text is not checked until Edit1Exit.
        if (!text.isEmpty() && text.front().isPrint() && !NumberKey(text.front()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmSetNumber::FormShow()
{
    RefreshValue();
    TranslateForm(QStringLiteral("frmSetNumber"));
}

void TfrmSetNumber::RefreshValue()
{
    if (!Project || !Plan)
        return;
    const TRCalcData& grid = *Project->CalcData;
    const int k = Project->SurEdit->EditAttr;
    const bool real = AttrIsReal(grid, k);
    Edit1->setVisible(real);
    ComBox->setVisible(!real);
    const int node = firstSelected(Plan->SelectedNodes);
    // With no node selected both boxes are blank and OK and Apply are disabled.
    if (node < 0) {
        Edit1->clear();
        ComBox->setCurrentIndex(-1);
        EnableApply(false);
        return;
    }
    const double v = NodeAttrValue(grid, node, k);
    if (real)
        Edit1->setText(QString::number(v, 'g', 15));
    else
        ComBox->setCurrentIndex(v != 0 ? 0 : 1);
}

void TfrmSetNumber::EnableApply(bool on)
{
    Button1->setEnabled(on);
    Button3->setEnabled(on);
}

// Empty text returns false without an error message. The conversion uses the C locale, so "1.5" is
// accepted and "1,5" refused on any system setting.
bool TfrmSetNumber::Edit1Exit()
{
    const QString text = Edit1->text().trimmed();
    if (text.isEmpty())
        return false;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok) {
        ShowError(GetLangText(QStringLiteral("SetNumber"), QStringLiteral("str1")).arg(text));
        return false;
    }
    Project->SurEdit->Value = v;
    Project->SurEdit->Modified = true;
    SetValue = v;
    return true;
}

void TfrmSetNumber::ComBoxExit()
{
    // An index of -1 means nothing is chosen, and SetFlag keeps its former value.
    if (ComBox->currentIndex() >= 0)
        SetFlag = ComBox->currentText() == QLatin1String("True") ? 1 : 0;
}

bool TfrmSetNumber::PushAttrUndo(int k)
{
    // The grid is written first, so an undo step exists only for a change that reached the file.
    if (!Plan->SaveGrid())
        return false;
    Plan->PushAttrUndo(k);
    return true;
}

bool TfrmSetNumber::ApplyToSelection()
{
    TRCalcData& grid = *Project->CalcData;
    const int k = Project->SurEdit->EditAttr;
    const double v = AttrIsReal(grid, k) ? SetValue : SetFlag;
    // The whole column is copied before the change, indexed by node, so the loop below can restore
    // it when the save fails.
    const std::vector<double> before = AttrColumn(grid, k);
    for (int n : Plan->SelectedNodes)
        if (n != -1)
            SetNodeAttrValue(grid, n, k, v);
    if (PushAttrUndo(k))
        return true;
    for (std::size_t n = 0; n < before.size(); ++n)
        SetNodeAttrValue(grid, int(n), k, before[n]);
    return false;
}

// The box just left stores its value first, as leaving it does.
bool TfrmSetNumber::storeBox()
{
    if (!AttrIsReal(*Project->CalcData, Project->SurEdit->EditAttr)) {
        ComBoxExit();
        return true;
    }
    // An empty box passes: SetValue then still holds the last stored number, and that is what gets
    // applied.
    return Edit1->text().trimmed().isEmpty() || Edit1Exit();
}

void TfrmSetNumber::apply()
{
    // The table is refreshed even when the write failed, so it shows the restored values.
    ApplyToSelection();
    Plan->AttrTableDirty = true;
    Plan->RefreshAttrDisplay();
}

void TfrmSetNumber::Button1Click()
{
    // A text that is not a number keeps the dialog open. With an empty selection OK closes it
    // without writing the grid.
    if (!storeBox())
        return;
    if (!Plan->SelectedNodes.empty())
        apply();
    done(QDialog::Accepted);
}

void TfrmSetNumber::Button2Click()
{
    done(QDialog::Rejected);
}

void TfrmSetNumber::Button3Click()
{
    if (storeBox() && !Plan->SelectedNodes.empty())
        apply();
}
