/*
 * Copies the project's sections into a string grid, one block of BlockRows() rows each below a top
 * row of point numbers, and turns a clicked row back into a section number. A click works in two
 * steps: StringGrid1SelectCell notes the row and refuses the cell, then StringGrid1MouseUp selects
 * the whole block, stores the section in the project and calls the listener. Showing the window
 * selects and translates but does not refill the table; ShowData has to be called for that.
 */
#include "TfrmSerfaceView.h"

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

TfrmSerfaceView::TfrmSerfaceView(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmSerfaceView"));
    setWindowTitle(QStringLiteral("横断データ表示"));
    resize(655, 339);
    StringGrid1 = new StringGrid(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->SetColCount(10);
    StringGrid1->SetRowCount(50);
    StringGrid1->SetDefaultRowHeight(24);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(StringGrid1);
    connect(StringGrid1, &StringGrid::selectCell, this, &TfrmSerfaceView::StringGrid1SelectCell);
    connect(StringGrid1, &StringGrid::clicked, this, &TfrmSerfaceView::StringGrid1MouseUp);
}

int TfrmSerfaceView::BlockRows() const
{
    // Two node attributes give blocks of seven rows. Without a project the five fixed rows remain,
    // so StringGrid1MouseUp still has a divisor.
    return (Project ? Project->CalcData->NodeAttrDefCount() : 0) + 5;
}

void TfrmSerfaceView::ShowData()
{
    if (!Project)
        return;
    // The first visible column is kept so that a refill does not move the view sideways; it is
    // restored at the end if it still exists.
    const int left = StringGrid1->LeftCol();
    // Sections differ in point count and blocks can shift, so cells that get no new value must not
    // keep their old text.
    for (int c = 0; c < StringGrid1->ColCount(); ++c)
        for (int r = 0; r < StringGrid1->RowCount(); ++r)
            StringGrid1->SetCells(c, r, QString());
    const TRMeshData& sections = *Project->MeshData;
    const int s = sections.Count(), a = BlockRows() - 5;
    int p = 0;
    for (int k = 0; k < s; ++k)
        p = std::max(p, sections.GetItem(k)->PointCount());
    // The extra row holds the point numbers. Three sections with seven-row blocks need 22 rows,
    // the blocks starting at rows 1, 8 and 15.
    StringGrid1->SetRowCount(BlockRows() * s + 1);
    // The header's seven cells are written whatever the point count.
    StringGrid1->SetColCount(std::max(p, s > 0 ? 6 : 0) + 1);
    for (int c = 1; c <= p; ++c)
        StringGrid1->SetCells(c, 0, QString::asprintf("%3.3d", c));
    for (int k = 0; k < s; ++k) {
        const TRMeshDataItem& section = *sections.GetItem(k);
        const int r0 = BlockRows() * k + 1;
        StringGrid1->SetCells(0, r0, TableNumber(section.Distance) + QStringLiteral(" km"));
        const double header[5] = {section.Spacing, double(section.X1), double(section.Y1),
                                  double(section.X2), double(section.Y2)};
        for (int c = 0; c < 5; ++c)
            StringGrid1->SetCells(c + 1, r0, TableNumber(header[c]));
        StringGrid1->SetCells(6, r0, QString::number(section.PointCount()));
        for (int c = 1; c <= section.PointCount(); ++c) {
            const TRMeshDataPoint& point = section.Points[std::size_t(c - 1)];
            StringGrid1->SetCells(c, r0 + 1, TableNumber(point.Lateral));
            StringGrid1->SetCells(c, r0 + 2, TableNumber(point.Elevation));
            StringGrid1->SetCells(c, r0 + 3, TableNumber(point.Roughness));
            StringGrid1->SetCells(c, r0 + 4, TableNumber(point.Flag));
            // A block has a row for each defined attribute, but a point is read up to AttrSlots;
            // rows beyond that stay blank.
            for (int n = 0; n < a && n < TRMeshDataPoint::AttrSlots; ++n)
                StringGrid1->SetCells(c, r0 + 5 + n,
                                      QString::number(point.Attr[std::size_t(n)]));
        }
    }
    StringGrid1->SetLeftCol(left < StringGrid1->ColCount() ? left : 1);
}

void TfrmSerfaceView::SelectSection(int n)
{
    if (n <= 0)
        return;
    // With seven-row blocks section 3 covers rows 15 to 21.
    const int first = (n - 1) * BlockRows() + 1;
    SelectRowBlock(*StringGrid1, first, first + BlockRows() - 1);
}

void TfrmSerfaceView::FormShow()
{
    if (Project)
        SelectSection(Project->SurEdit->CurSection);
    TranslateForm(objectName());
}

void TfrmSerfaceView::StringGrid1SelectCell(int, int row, bool* canSelect)
{
    *canSelect = false;
    ClickedRow = row;
}

void TfrmSerfaceView::StringGrid1MouseUp()
{
    // The top row counts as part of the first block. With seven-row blocks row 14 gives 13 / 7 + 1
    // = 2 and row 15 gives 14 / 7 + 1 = 3.
    const int r = ClickedRow == 0 ? 1 : ClickedRow;
    const int n = (r - 1) / BlockRows() + 1;
    SelectSection(n);
    // Stored before the listener is called, so that it finds the new section in the project.
    if (Project)
        Project->SurEdit->CurSection = n;
    if (OnPrjParChange)
        OnPrjParChange(this);
}

void TfrmSerfaceView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmSerfaceView::closeEvent(QCloseEvent* event)
{
    if (OnCloseReturn)
        OnCloseReturn(this);
    event->accept();
}
