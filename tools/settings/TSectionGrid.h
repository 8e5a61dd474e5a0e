#pragma once

#include "TDoc.h"

#include "StringGrid.h"

#include <QString>
#include <QStringList>

#include <vector>

class QComboBox;

// The section table of a settings dialog as a string grid: a header row, then one row per
// section with number and distance (fixed columns), the side on which it is drawn and a
// comment. Selecting a side cell places a drop-down of the three side words over it. Used by
// the grid window and by the wizard's section page, which own it.

namespace veks::settings {

class TSectionGrid : public StringGrid {
    Q_OBJECT
public:
    // dropDownName: the objectName of the drop-down.
    TSectionGrid(const QString& dropDownName, QWidget* parent = nullptr);

    // Words of the side column: left, right and not drawn.
    void setSideWords(const QString& left, const QString& right, const QString& none);
    // The header row, then section k in grid row k + 1.
    void fill(const std::vector<TSectionRow>& rows, const QStringList& headers);
    // Side word to flags: left gives drawn 1 side 0, right drawn 1 side 1, else drawn 0.
    void store(std::vector<TSectionRow>& rows) const;
    // The grid row of the last section with a comment whose side is the not-drawn word; -1
    // when none.
    int lastCommentWithoutSide() const;
    // Places the drop-down over the side cell of a grid row.
    void showDropDown(int row);

    QComboBox* dropDown() const { return m_dropDown; }

    static constexpr int kSideColumn = 2;
    static constexpr int kCommentColumn = 3;

private:
    void cellSelected(int col, int row);
    void dropDownChosen(int index);

    QComboBox* m_dropDown;
    QString m_left, m_right, m_none;
    int m_dropDownRow = -1;
};

}  // namespace veks::settings
