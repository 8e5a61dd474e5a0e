/*
 * Lets the user show or hide shapes through a list of check boxes. Fill keeps the pairs of label
 * and shape, FormShow rebuilds the list from them when the dialog is shown or is filled while
 * visible, and a changed tick sets the shape's Hidden flag before Redraw is called. List rows and
 * m_entries share one order, so a row number is enough to find its shape.
 */
#include "TfrmSymbolDisp.h"

#include "Shapes.h"
#include "TranslateForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

TfrmSymbolDisp::TfrmSymbolDisp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSymbolDisp"));
    setWindowTitle(QStringLiteral("シンボルの表示･非表示設定"));
    Label1 = new QLabel(QStringLiteral("書き込みレーヤのシンボル"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    Button1 = new QPushButton(QStringLiteral("閉じる"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(Label1);
    column->addWidget(CheckListBox1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    column->addLayout(buttons);
    resize(260, 320);

    connect(CheckListBox1, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        CheckListBox1ClickCheck(CheckListBox1->row(item));
    });
    connect(Button1, &QPushButton::clicked, this, &TfrmSymbolDisp::Button1Click);
}

void TfrmSymbolDisp::Fill(const Entries& entries)
{
    m_entries = entries;
    if (isVisible())
        FormShow();
}

void TfrmSymbolDisp::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TfrmSymbolDisp::FormShow()
{
    // Setting flags and check states emits itemChanged, which would run the click handler and a
    // repaint for rows still being built.
    const QSignalBlocker blocker(CheckListBox1);
    CheckListBox1->clear();
    for (const auto& [label, shape] : m_entries) {
        auto* item = new QListWidgetItem(label, CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(shape->Hidden ? Qt::Unchecked : Qt::Checked);
    }
    TranslateForm(objectName());
}

void TfrmSymbolDisp::CheckListBox1ClickCheck(int index)
{
    // Also stops the -1 that row() returns for an item that is not in the list.
    if (index < 0 || index >= int(m_entries.size()))
        return;
    m_entries[std::size_t(index)].second->Hidden =
        CheckListBox1->item(index)->checkState() != Qt::Checked;
    if (Redraw)
        Redraw();
}

void TfrmSymbolDisp::Button1Click() { close(); }
