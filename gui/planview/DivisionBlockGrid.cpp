/*
 * Moves block counts between TMeshGenerateInfo and a dialog's controls. Fill shows the stored
 * blocks, Resize follows a newly chosen count without changing the record, and Store writes the
 * controls back. FlagCount, Prefix and the control pointers must be set first.
 */
#include "DivisionBlockGrid.h"

#include "StringGrid.h"
#include "TMeshGenerateInfo.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

void DivisionBlockGrid::Fill(TMeshGenerateInfo& info)
{
    const int maximum = FlagCount - 1;
    Maximum->setText(QString::number(maximum));
    // Clearing and refilling the list would otherwise signal selection changes while the grid is
    // still old.
    const QSignalBlocker block(Count);
    Count->clear();
    Count->addItems({QStringLiteral("1"), QString::number(maximum)});
    if (maximum >= 0 && maximum < info.BlockNum())
        info.SetBlockNum(maximum);
    // A stored count that is neither 1 nor the maximum selects nothing; Store then falls back on
    // the grid's row count.
    Count->setCurrentIndex(Count->findText(QString::number(info.BlockNum())));
    Grid->SetRowCount(info.BlockNum());
    label(info.BlockNum());
    for (int r = 0; r < info.BlockNum(); ++r)
        Grid->SetCells(1, r, QString::number(info.Block[std::size_t(r)]));
}

void DivisionBlockGrid::Resize(const TMeshGenerateInfo& info, int rows)
{
    if (rows < 0)
        return;
    Grid->SetRowCount(rows);
    label(rows);
    for (int r = 0; r < rows; ++r)
        Grid->SetCells(1, r, r < info.BlockNum() ? QString::number(info.Block[std::size_t(r)])
                                                 : QStringLiteral("1"));
}

void DivisionBlockGrid::Store(TMeshGenerateInfo& info) const
{
    bool ok = false;
    const int rows = Count->currentText().toInt(&ok);
    info.SetBlockNum(ok ? rows : Grid->RowCount());
    for (int r = 0; r < info.BlockNum(); ++r) {
        const int n = Grid->Cells(1, r).trimmed().toInt(&ok);
        info.Block[std::size_t(r)] = ok && n != 0 ? n : 1;
    }
}

void DivisionBlockGrid::FilterKey(QChar* key)
{
    // A null character replaces the rejected key.
    if (!key->isDigit() && *key != QChar('\b'))
        *key = QChar();
}

void DivisionBlockGrid::label(int rows)
{
    for (int r = 0; r < rows; ++r) {
        // With FlagCount 5, a single block reads "1 - 5", while four blocks read "1 - 2" to "4 -
        // 5".
        const QString bounds = rows == 1 ? QStringLiteral(": 1 - %1").arg(FlagCount)
                                         : QStringLiteral(": %1 - %2").arg(r + 1).arg(r + 2);
        Grid->SetCells(0, r, Prefix + bounds);
    }
}
