/*
 * Edits the number of lateral blocks and the divisions of each, and on Execute rebuilds the grid
 * at once. Each show event runs FormShow, which loads m_blocks from the project's generate info
 * and puts the plan in mode 1. Button1Click stores the blocks, regenerates the grid, repaints the
 * plan and drops the data undo steps, in that order. Project must be set before the dialog is
 * used; Plan and the callbacks may be left empty.
 */
#include "TfrmMakeSectionVer.h"

#include "LangText.h"
#include "StringGrid.h"
#include "TMeshGenerateInfo.h"
#include "TRDataUndoItem.h"
#include "TRMeshData.h"
#include "TRProject.h"
#include "TRSurEdit.h"
#include "TfrmSectionEdit.h"
#include "TranslateForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

namespace {

template <typename T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

TfrmMakeSectionVer::TfrmMakeSectionVer(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMakeSectionVer"));
    setWindowTitle(QStringLiteral("横断分割設定"));
    Label2 = named(new QLabel(QStringLiteral("最大ブロック数："), this), "Label2");
    StaticText1 = named(new QLabel(this), "StaticText1");
    Label1 = named(new QLabel(QStringLiteral("ブロック数："), this), "Label1");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    Label3 = named(new QLabel(QStringLiteral("横断分割数"), this), "Label3");
    StringGrid1 = named(new StringGrid(this), "StringGrid1");
    StringGrid1->SetFixedRows(0);
    StringGrid1->SetFixedCols(1);
    StringGrid1->SetColCount(2);
    StringGrid1->SetDefaultColWidth(110);
    StringGrid1->horizontalHeader()->hide();
    Button1 = named(new QPushButton(QStringLiteral("実行"), this), "Button1");
    Button1->setDefault(true);
    Button2 = named(new QPushButton(QStringLiteral("キャンセル"), this), "Button2");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(StaticText1, 0, 1);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(ComboBox1, 1, 1);
    grid->addWidget(Label3, 2, 0, 1, 2);
    grid->addWidget(StringGrid1, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    grid->addLayout(buttons, 4, 0, 1, 2);
    resize(280, 300);

    // Copies the widget pointers, so it follows their creation. Prefix and FlagCount are set in
    // FormShow.
    m_blocks = {StaticText1, ComboBox1, StringGrid1, {}, 0};
    connect(Button1, &QPushButton::clicked, this, &TfrmMakeSectionVer::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmMakeSectionVer::Button2Click);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this,
            &TfrmMakeSectionVer::ComboBox1Change);
    connect(StringGrid1, &StringGrid::keyPressed, this, &DivisionBlockGrid::FilterKey);
    connect(StringGrid1, &QTableWidget::cellChanged, this,
            &TfrmMakeSectionVer::StringGrid1SetEditText);
}

// The same instance is shown again and again, so the blocks are reloaded from the project each
// time.
void TfrmMakeSectionVer::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmMakeSectionVer::FormShow()
{
    if (!Project)
        return;
    if (Plan) {
        // Replaces any handler the plan had and stays in place after the dialog closes. Edits are
        // passed on only while the plan is in mode 1.
        Plan->OnSectionEdited = [this](QObject*) {
            if (Plan->Mode == 1 && RefreshViews)
                RefreshViews(1);
        };
    }
    // The prefix and flag count must be in place before Fill builds the rows.
    m_blocks.Prefix = GetLangText(QStringLiteral("MakeSectionVer"), QStringLiteral("str1"));
    m_blocks.FlagCount = Project->MeshData->MinFlagCount;
    m_blocks.Fill(*Project->SurEdit->GenerateInfo);
    if (Plan)
        Plan->SetMode(1);
    TranslateForm(QStringLiteral("frmMakeSectionVer"));
}

// Ignores text that is no number, such as the empty text left when the list is cleared.
void TfrmMakeSectionVer::ComboBox1Change()
{
    bool ok = false;
    const int rows = ComboBox1->currentText().toInt(&ok);
    if (ok && Project)
        m_blocks.Resize(*Project->SurEdit->GenerateInfo, rows);
}

// The write raises cellChanged once more; that call finds "1" and does nothing.
void TfrmMakeSectionVer::StringGrid1SetEditText(int row, int col)
{
    if (col == 1 && StringGrid1->Cells(1, row) == QLatin1String("0"))
        StringGrid1->SetCells(1, row, QStringLiteral("1"));
}

void TfrmMakeSectionVer::Button1Click()
{
    // The blocks must be in the generate info before RegenerateGrid builds from it.
    m_blocks.Store(*Project->SurEdit->GenerateInfo);
    Project->SurEdit->Modified = true;
    Project->RegenerateGrid(0);
    Project->MeshData->Modified = true;
    if (Plan) {
        // Wipes the old grid from its layer before the new one is drawn.
        Plan->ClearMesh();
        Plan->RedrawAll();
    }
    // Undo steps taken on the previous grid are dropped once it has been replaced.
    Project->DataUndo->Clear();
    if (OnUndoCtrl)
        OnUndoCtrl(this, 0);
    // Closed before the close-return: its handler may save and reopen the project.
    done(QDialog::Accepted);
    if (OnCloseReturn)
        OnCloseReturn(this);
}

void TfrmMakeSectionVer::Button2Click()
{
    // Closes first, as Button1Click does, so the handler finds the dialog already hidden.
    done(QDialog::Rejected);
    if (OnCloseReturn)
        OnCloseReturn(this);
}
