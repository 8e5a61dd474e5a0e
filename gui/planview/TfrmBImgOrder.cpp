/*
 * Shows the project's background pictures as a checkable list and applies each reorder, removal
 * and visibility change directly to Project->BackImageList. List row i stands for entry i, so
 * after a change fill rebuilds the rows, which also drops the selection. afterChange then resets
 * the template settings if the list became empty, redraws, and reports moves and removals through
 * SectionEdited. Project has to be set before the buttons are used, because their handlers
 * dereference it without a test; Redraw and SectionEdited may be left empty.
 */
#include "TfrmBImgOrder.h"

#include "LangText.h"
#include "MessageService.h"
#include "TRProject.h"
#include "TRSurEdit.h"
#include "TranslateForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QString backImageText(const char* key)
{
    return GetLangText(QStringLiteral("BackImage"), QString::fromLatin1(key));
}

}  // namespace

TfrmBImgOrder::TfrmBImgOrder(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBImgOrder"));
    setWindowTitle(QStringLiteral("背景画像の表示"));
    Label1 = new QLabel(QStringLiteral("背景画像"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    CheckBox1 = new QCheckBox(QStringLiteral("すべての背景画像をチェック"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    const char* const captions[] = {"最上(&T)",   "上へ(&U)",       "下へ(&D)", "最下(&B)",
                                    "削除(&R)",   "すべて削除(&C)", "閉じる(&X)"};
    QPushButton** buttons[] = {&Button1, &Button2, &Button3, &Button4,
                               &Button5, &Button6, &Button7};
    auto* column = new QVBoxLayout;
    for (int i = 0; i < 7; ++i) {
        *buttons[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        (*buttons[i])->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        column->addWidget(*buttons[i]);
    }
    column->addStretch();
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(CheckListBox1, 1, 0);
    grid->addWidget(CheckBox1, 2, 0);
    grid->addLayout(column, 1, 1, 2, 1);
    resize(353, 315);

    connect(Button1, &QPushButton::clicked, this, &TfrmBImgOrder::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmBImgOrder::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TfrmBImgOrder::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TfrmBImgOrder::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TfrmBImgOrder::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TfrmBImgOrder::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TfrmBImgOrder::Button7Click);
    // itemChanged also comes for changes made by code, which is why fill blocks the list's
    // signals.
    connect(CheckListBox1, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        CheckListBox1ClickCheck(CheckListBox1->row(item));
    });
    // clicked is not emitted by setChecked, so fill can untick the box without starting the
    // handler.
    connect(CheckBox1, &QCheckBox::clicked, this, &TfrmBImgOrder::CheckBox1Click);
}

void TfrmBImgOrder::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TfrmBImgOrder::fill()
{
    // Without this blocker setCheckState below would emit itemChanged, and CheckListBox1ClickCheck
    // would call fill again in the middle of the loop.
    const QSignalBlocker blocker(CheckListBox1);
    const QSignalBlocker boxBlocker(CheckBox1);
    CheckListBox1->clear();
    if (!Project)
        return;
    for (const TBackImageEntry& entry : Project->BackImageList) {
        auto* item = new QListWidgetItem(entry.Name, CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const bool shown = entry.Image->Visible == 1;
        item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
        if (!shown)
            CheckBox1->setChecked(false);
    }
}

void TfrmBImgOrder::FormShow()
{
    fill();
    TranslateForm(objectName());
}

void TfrmBImgOrder::ResetTemplateIfEmpty()
{
    // The template is reset only when no picture is left, so the next picture added does not take
    // over the place, scale and rotation of a removed one.
    if (!Project || !Project->BackImageList.empty() || !Project->SurEdit)
        return;
    TRSurEdit& t = *Project->SurEdit;
    t.Scale = 100.0;
    t.OffsetX = 0;
    t.OffsetY = 0;
    t.Rotation = 0.0;
}

void TfrmBImgOrder::afterChange(bool fireEdited)
{
    // Runs first because the listeners of Redraw and SectionEdited may read the template settings.
    ResetTemplateIfEmpty();
    if (Redraw)
        Redraw();
    if (fireEdited && SectionEdited)
        SectionEdited();
}

// Callers must keep the target within the list; only the source is checked, and -1, the row
// without a selection, is turned away there.
void TfrmBImgOrder::moveTo(int from, int to)
{
    TBackImageList& list = Project->BackImageList;
    if (from < 0 || from >= int(list.size()) || to == from)
        return;
    // The target index counts in the list without the moved entry, which makes it the entry's
    // final place: in A B C D, moving 0 to 2 first leaves B C D, and inserting at 2 gives B C A D.
    TBackImageEntry moved = std::move(list[std::size_t(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(moved));
    fill();
    // fill dropped the selection; selecting the moved row lets a repeated click move the same
    // picture on.
    CheckListBox1->setCurrentRow(to);
    afterChange(true);
}

void TfrmBImgOrder::Button1Click() { moveTo(CheckListBox1->currentRow(), 0); }

void TfrmBImgOrder::Button2Click()
{
    const int row = CheckListBox1->currentRow();
    if (row > 0)
        moveTo(row, row - 1);
}

void TfrmBImgOrder::Button3Click()
{
    const int row = CheckListBox1->currentRow();
    if (row >= 0 && row + 1 < CheckListBox1->count())
        moveTo(row, row + 1);
}

void TfrmBImgOrder::Button4Click()
{
    const int row = CheckListBox1->currentRow();
    if (row >= 0)
        moveTo(row, CheckListBox1->count() - 1);
}

void TfrmBImgOrder::Button5Click()
{
    const int row = CheckListBox1->currentRow();
    TBackImageList& list = Project->BackImageList;
    if (row < 0 || row >= int(list.size()))
        return;
    const QString name = list[std::size_t(row)].Name;
    if (!AskYesNo(backImageText("str6") + "\n" + name, backImageText("str2")))
        return;
    // The entry still holds the file name here, so the file goes before the entry is erased.
    Project->DeleteDataFile(list[std::size_t(row)].Image->FileName);
    list.erase(list.begin() + row);
    fill();
    if (row > 0)
        CheckListBox1->setCurrentRow(row - 1);
    afterChange(true);
    // Written at once, so that the stored list keeps in step with the deleted file.
    Project->SaveBackImages(Project->DataDir + "BackImage.csv");
}

void TfrmBImgOrder::Button6Click()
{
    TBackImageList& list = Project->BackImageList;
    // An empty list ends here before the question is asked.
    if (list.empty() || !AskYesNo(backImageText("str7"), backImageText("str2")))
        return;
    for (const TBackImageEntry& entry : list)
        Project->DeleteDataFile(entry.Image->FileName);
    list.clear();
    fill();
    afterChange(true);
    Project->SaveBackImages(Project->DataDir + "BackImage.csv");
}

void TfrmBImgOrder::Button7Click() { close(); }

void TfrmBImgOrder::CheckListBox1ClickCheck(int index)
{
    TBackImageList& list = Project->BackImageList;
    if (index < 0 || index >= int(list.size()))
        return;
    list[std::size_t(index)].Image->Visible =
        CheckListBox1->item(index)->checkState() == Qt::Checked ? 1 : 0;
    fill();
    CheckListBox1->setCurrentRow(index);
    afterChange(false);
}

void TfrmBImgOrder::CheckBox1Click()
{
    // Ticking shows every picture; unticking leaves each picture's flag alone.
    if (CheckBox1->isChecked())
        for (TBackImageEntry& entry : Project->BackImageList)
            entry.Image->Visible = 1;
    fill();
    afterChange(false);
}
