#include "TSectionGrid.h"

#include <QComboBox>
#include <QHeaderView>

namespace veks::settings {

TSectionGrid::TSectionGrid(const QString& dropDownName, QWidget* parent)
    : QTableWidget(parent), m_dropDown(new QComboBox(viewport()))
{
    m_dropDown->setObjectName(dropDownName);
    m_dropDown->hide();
    setColumnCount(4);
    verticalHeader()->hide();
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { cellSelected(row, column); });
    connect(this, &QTableWidget::cellClicked, this, &TSectionGrid::cellSelected);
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

QString TSectionGrid::cellText(int row, int column) const
{
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

void TSectionGrid::fill(const std::vector<TSectionRow>& rows, const QStringList& headers)
{
    setHorizontalHeaderLabels(headers);
    setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rowCount(); ++r) {
        const TSectionRow& row = rows[r];
        const QString side = row.Drawn != 1 ? m_none : row.Side == 0 ? m_left
                           : row.Side == 1 ? m_right : m_none;
        const QString texts[] = {row.Number, row.Distance, side, row.Comment};
        for (int c = 0; c < 4; ++c) {
            auto* cell = new QTableWidgetItem(texts[c]);
            if (c < 2)
                cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
            setItem(r, c, cell);
        }
    }
}

void TSectionGrid::store(std::vector<TSectionRow>& rows) const
{
    for (int r = 0; r < rowCount() && r < static_cast<int>(rows.size()); ++r) {
        const QString side = cellText(r, kSideColumn);
        rows[r].Drawn = side == m_left || side == m_right ? 1 : 0;
        rows[r].Side = side == m_right ? 1 : 0;
        rows[r].Comment = cellText(r, kCommentColumn);
    }
}

int TSectionGrid::lastCommentWithoutSide() const
{
    for (int r = rowCount() - 1; r >= 0; --r) {
        if (!cellText(r, kCommentColumn).isEmpty() && cellText(r, kSideColumn) == m_none)
            return r;
    }
    return -1;
}

void TSectionGrid::showDropDown(int row)
{
    m_dropDownRow = row;
    m_dropDown->setGeometry(visualRect(model()->index(row, kSideColumn)));
    m_dropDown->setCurrentIndex(m_dropDown->findText(cellText(row, kSideColumn)));
    m_dropDown->show();
    m_dropDown->setFocus();
}

void TSectionGrid::cellSelected(int row, int column)
{
    if (row >= 0 && column == kSideColumn)
        showDropDown(row);
    else
        m_dropDown->hide();
}

void TSectionGrid::dropDownChosen(int index)
{
    if (m_dropDownRow >= 0 && index >= 0 && item(m_dropDownRow, kSideColumn))
        item(m_dropDownRow, kSideColumn)->setText(m_dropDown->itemText(index));
}

}  // namespace veks::settings
