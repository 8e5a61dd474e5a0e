#pragma once

#include "TDoc.h"

#include <QString>
#include <QStringList>
#include <QTableWidget>

#include <vector>

class QComboBox;

// The section table of a settings dialog as a grid: number and distance (fixed), the side
// on which a section is drawn, and a comment. Selecting a side cell places a drop-down of
// the three side words over it. Used by the grid window and by the wizard's section page.

namespace veks::settings {

class TSectionGrid : public QTableWidget {
    Q_OBJECT
public:
    // dropDownName: the objectName of the drop-down; x: its left edge over the side column.
    TSectionGrid(const QString& dropDownName, QWidget* parent = nullptr);

    // Words of the side column: left, right and not drawn.
    void setSideWords(const QString& left, const QString& right, const QString& none);
    void fill(const std::vector<TSectionRow>& rows, const QStringList& headers);
    // Side word to flags: left gives drawn 1 side 0, right drawn 1 side 1, else drawn 0.
    void store(std::vector<TSectionRow>& rows) const;
    // The last row with a comment whose side is the not-drawn word; -1 when none.
    int lastCommentWithoutSide() const;
    void showDropDown(int row);

    QComboBox* dropDown() const { return m_dropDown; }
    QString cellText(int row, int column) const;

    static constexpr int kSideColumn = 2;
    static constexpr int kCommentColumn = 3;

private:
    void cellSelected(int row, int column);
    void dropDownChosen(int index);

    QComboBox* m_dropDown;
    QString m_left, m_right, m_none;
    int m_dropDownRow = -1;
};

}  // namespace veks::settings
