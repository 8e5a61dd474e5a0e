/*
 * Shows section rows as text cells and turns the side words back into flags. setSideWords has to
 * run before fill, since fill writes those words and store compares cells with them. Selecting or
 * clicking a side cell moves one shared drop-down there, and a choice in it goes to the row
 * remembered in m_dropDownRow.
 */
#include "TSectionGrid.h"

#include <QComboBox>

namespace veks::settings {

// The drop-down is a child of the viewport because visualRect() gives viewport coordinates.
TSectionGrid::TSectionGrid(const QString& dropDownName, QWidget* parent)
    : StringGrid(parent), m_dropDown(new QComboBox(viewport()))
{
    m_dropDown->setObjectName(dropDownName);
    m_dropDown->hide();
    SetColCount(4);
    SetFixedCols(2);
    SetFixedRows(1);
    SetRowCount(1);
    connect(this, &StringGrid::selectCell, this,
            [this](int col, int row, bool*) { cellSelected(col, row); });
    // A click on the current cell places the drop-down there again: it may stand over
    // another row.
    connect(this, &StringGrid::clicked, this, [this] { cellSelected(Col(), Row()); });
    connect(m_dropDown, &QComboBox::activated, this, &TSectionGrid::dropDownChosen);
}

void TSectionGrid::setSideWords(const QString& left, const QString& right, const QString& none)
{
    m_left = left;
    m_right = right;
    m_none = none;
    m_dropDown->clear();
    m_dropDown->addItems({left, right, none});
}

void TSectionGrid::fill(const std::vector<TSectionRow>& rows, const QStringList& headers)
{
    SetRowCount(1 + static_cast<int>(rows.size()));
    for (int c = 0; c < ColCount(); ++c)
        SetCells(c, 0, headers.value(c));
    for (int k = 0; k < static_cast<int>(rows.size()); ++k) {
        const TSectionRow& row = rows[k];
        // Drawn outranks Side: a row with Drawn 0 and Side 1 shows the not-drawn word.
        const QString side = row.Drawn != 1 ? m_none : row.Side == 0 ? m_left
                           : row.Side == 1 ? m_right : m_none;
        SetCells(0, k + 1, row.Number);
        SetCells(1, k + 1, row.Distance);
        SetCells(kSideColumn, k + 1, side);
        SetCells(kCommentColumn, k + 1, row.Comment);
    }
}

void TSectionGrid::store(std::vector<TSectionRow>& rows) const
{
    // Stops at the shorter of grid and list. Number and distance are not written back.
    for (int k = 0; k + 1 < RowCount() && k < static_cast<int>(rows.size()); ++k) {
        const QString side = Cells(kSideColumn, k + 1);
        rows[k].Drawn = side == m_left || side == m_right ? 1 : 0;
        rows[k].Side = side == m_right ? 1 : 0;
        rows[k].Comment = Cells(kCommentColumn, k + 1);
    }
}

int TSectionGrid::lastCommentWithoutSide() const
{
    for (int r = RowCount() - 1; r >= FixedRows(); --r) {
        if (!Cells(kCommentColumn, r).isEmpty() && Cells(kSideColumn, r) == m_none)
            return r;
    }
    return -1;
}

void TSectionGrid::showDropDown(int row)
{
    m_dropDownRow = row;
    m_dropDown->setGeometry(visualRect(model()->index(row, kSideColumn)));
    // Setting the index in code does not emit activated, so showing the drop-down leaves the cell
    // unchanged.
    m_dropDown->setCurrentIndex(m_dropDown->findText(Cells(kSideColumn, row)));
    m_dropDown->show();
    m_dropDown->setFocus();
}

void TSectionGrid::cellSelected(int col, int row)
{
    if (row >= FixedRows() && col == kSideColumn)
        showDropDown(row);
    else
        m_dropDown->hide();
}

void TSectionGrid::dropDownChosen(int index)
{
    // The row is -1 until the drop-down is first shown, and the header must not be overwritten.
    if (m_dropDownRow >= FixedRows() && index >= 0)
        SetCells(kSideColumn, m_dropDownRow, m_dropDown->itemText(index));
}

}  // namespace veks::settings
