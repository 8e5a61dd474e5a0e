#pragma once

#include <QPointer>
#include <QRect>
#include <QTableWidget>

#include <map>

class QLineEdit;

// The string grid of every window: a table of texts addressed as Cells(col, row), with fixed
// leading rows and columns that cannot be selected or edited. Changing the current cell asks
// selectCell first, which may refuse it; keys typed into the grid or into its in-place editor
// pass keyPressed first, which may drop them. The editor writes through to the cell as it is
// typed, so Cells always holds what the user sees. The owning window creates one per grid.
class StringGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit StringGrid(QWidget* parent = nullptr);

    int ColCount() const { return columnCount(); }
    int RowCount() const { return rowCount(); }
    void SetColCount(int count);
    void SetRowCount(int count);
    int FixedCols() const { return m_fixedCols; }
    int FixedRows() const { return m_fixedRows; }
    void SetFixedCols(int count);
    void SetFixedRows(int count);
    // Every column to this width, forgetting widths set by SetColWidths.
    void SetDefaultColWidth(int width);
    // One column's width, kept when the grid's size or fixed cells change.
    void SetColWidths(int col, int width);
    void SetDefaultRowHeight(int height);

    // An empty text outside the grid.
    QString Cells(int col, int row) const;
    // Ignored outside the grid; an open editor of that cell shows the new text.
    void SetCells(int col, int row, const QString& text);

    // The current cell; -1 when there is none.
    int Col() const { return currentColumn(); }
    int Row() const { return currentRow(); }
    // Moves the current cell when selectCell allows it; false when it was refused.
    bool SetCurrentCell(int col, int row);
    // Selects the rectangle of cells (inclusive) without moving the current cell.
    void SetSelection(int left, int top, int right, int bottom);
    // The first row and column shown below and right of the fixed ones, and the number of rows
    // shown whole; setting them scrolls.
    int TopRow() const;
    void SetTopRow(int row);
    int LeftCol() const;
    void SetLeftCol(int col);
    int VisibleRowCount() const;
    // The in-place editor while a cell is edited, else nullptr.
    QLineEdit* InplaceEditor() const;

signals:
    // Before the current cell moves to (col, row); set *canSelect false to refuse.
    void selectCell(int col, int row, bool* canSelect);
    // A typed character ('\b' backspace, '\r' Enter); set *key to a null character to drop it.
    void keyPressed(QChar* key);
    void keyReleased(int key);
    // A mouse click on the grid, whether or not the cell under it could be selected.
    void clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // A move that came past the veto (the table's own setCurrentCell) is asked now, and undone
    // when refused.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    friend class StringGridDelegate;

    bool allowSelect(int col, int row);
    bool isFixed(int col, int row) const;
    QTableWidgetItem* cellItem(int col, int row);
    void refreshCells();
    void applyColWidths();
    // The filter of both the grid's and the editor's keys; true when the key was dropped.
    bool filterKey(QKeyEvent* event);
    void editorCreated(QLineEdit* editor);

    int m_fixedCols = 1;
    int m_fixedRows = 1;
    std::map<int, int> m_colWidths;  // column to width, from SetColWidths
    bool m_forwardingKey = false;   // the grid hands its key to the editor it opens
    const QKeyEvent* m_editorKey = nullptr;  // the editor's last key event, already handled
    QPointer<QLineEdit> m_editor;
    QPoint m_approved{-1, -1};   // (col, row) the veto allowed last
    bool m_reverting = false;
};
