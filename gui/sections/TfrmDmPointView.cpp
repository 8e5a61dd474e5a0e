/*
 * Fills a table with the grid's nodes and turns clicks into selections of whole grid rows.
 * ShowData puts node k on table row k + 1, so a grid row is a block of NJ table rows, which
 * SelectSection and StringGrid1MouseUp both count on. A click takes two steps:
 * StringGrid1SelectCell refuses the cell but keeps its row in ClickedRow, and StringGrid1MouseUp
 * then selects the block around it.
 */
#include "TfrmDmPointView.h"

#include "DataTableRows.h"
#include "StringGrid.h"
#include "TRCalcData.h"
#include "TRMeshData.h"
#include "TRProject.h"
#include "TranslateForm.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QShowEvent>

#include <algorithm>
#include <vector>

namespace {

constexpr int MaxWidth = 615;

// The value valueSlots of the node attributes in the grid file's column order.
std::vector<int> AttributeSlots(const TRCalcData& grid)
{
    // A slot whose definition is out of range or has no caption is left out, as no column would
    // stand for it.
    std::vector<int> valueSlots;
    for (int s = 0; s < std::min<int>(grid.AttrCount, TRCalcData::MaxAttrs); ++s) {
        const int d = grid.SlotDef[std::size_t(s)];
        if (d >= 0 && d < int(grid.AttrDefs.size()) &&
            !grid.AttrDefs[std::size_t(d)].Caption.isEmpty())
            valueSlots.push_back(s);
    }
    return valueSlots;
}

}  // namespace

TfrmDmPointView::TfrmDmPointView(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmDmPointView"));
    setWindowTitle(QStringLiteral("格子点データ表示"));
    resize(MaxWidth, 371);
    setMaximumWidth(MaxWidth);
    StringGrid1 = new StringGrid(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->SetDefaultRowHeight(24);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(StringGrid1);
    connect(StringGrid1, &StringGrid::selectCell, this, &TfrmDmPointView::StringGrid1SelectCell);
    connect(StringGrid1, &StringGrid::clicked, this, &TfrmDmPointView::StringGrid1MouseUp);
}

// Every attribute with a caption has its column: as many as the grid has and its captions
// name, so that nothing is written past the last column.
void TfrmDmPointView::ShowData()
{
    if (!Project)
        return;
    for (int c = 0; c < StringGrid1->ColCount(); ++c)
        for (int r = 0; r < StringGrid1->RowCount(); ++r)
            StringGrid1->SetCells(c, r, QString());
    const TRCalcData& grid = *Project->CalcData;
    // The caption line ends with a comma; the empty cell after it names no column.
    QStringList captions = grid.Captions;
    while (!captions.isEmpty() && captions.back().trimmed().isEmpty())
        captions.removeLast();
    const int n = grid.NI * grid.NJ;
    // One row more than the nodes for the captions; an empty grid keeps that row alone.
    StringGrid1->SetRowCount(std::max(n, 0) + 1);
    StringGrid1->SetColCount(int(captions.size()) + 1);
    for (int c = 0; c < captions.size(); ++c)
        StringGrid1->SetCells(c + 1, 0, captions[c].trimmed());
    std::vector<int> valueSlots = AttributeSlots(grid);
    // The first five captions belong to i, j, x, y and z. Eight captions thus leave three
    // attribute columns, and a fourth slot would be cut off by the resize below.
    const auto attributeColumns = std::size_t(std::max<qsizetype>(captions.size() - 5, 0));
    valueSlots.resize(std::min(valueSlots.size(), attributeColumns));
    // Bounded by the node list as well, in case it is shorter than NI * NJ.
    for (int k = 0; k < n && k < int(grid.Nodes.size()); ++k) {
        const TRCalcDataUnit& u = grid.Nodes[std::size_t(k)];
        StringGrid1->SetCells(1, k + 1, QString::number(u.I));
        StringGrid1->SetCells(2, k + 1, QString::number(u.J));
        StringGrid1->SetCells(3, k + 1, TableNumber(u.X));
        StringGrid1->SetCells(4, k + 1, TableNumber(u.Y));
        StringGrid1->SetCells(5, k + 1, TableNumber(u.Z));
        for (std::size_t a = 0; a < valueSlots.size(); ++a)
            StringGrid1->SetCells(6 + int(a), k + 1,
                                  TableNumber(u.Attr[std::size_t(valueSlots[a])]));
    }
}

void TfrmDmPointView::SelectSection(int n)
{
    if (n <= 0 || !Project)
        return;
    const int nj = Project->CalcData->NJ;
    const int b = Project->GridRowOfSection(n - 1);
    SelectRowBlock(*StringGrid1, b * nj + 1, b * nj + nj);
}

void TfrmDmPointView::FormShow()
{
    TranslateForm(objectName());
}

void TfrmDmPointView::StringGrid1SelectCell(int, int row, bool* canSelect)
{
    *canSelect = false;
    ClickedRow = row;
}

void TfrmDmPointView::StringGrid1MouseUp()
{
    if (!Project || Project->CalcData->NJ <= 0)
        return;
    // A click on the caption row counts as one on the first node. With NJ = 10, table row 23 gives
    // b = 2; sections run against the grid rows, so among 12 sections that is section 10.
    const int r = ClickedRow == 0 ? 1 : ClickedRow;
    const int b = (r - 1) / Project->CalcData->NJ;
    SelectSection(Project->MeshData->Count() - b);
}

void TfrmDmPointView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as on restoring a minimised
    // window, and need no new translation.
    if (!event->spontaneous())
        FormShow();
}

void TfrmDmPointView::closeEvent(QCloseEvent* event)
{
    if (OnCloseReturn)
        OnCloseReturn(this);
    event->accept();
}
