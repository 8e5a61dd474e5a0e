/*
 * Turns QTableWidget into a grid addressed column first, where handlers may refuse a move or drop
 * a key. Mouse, keyboard and SetCurrentCell moves pass allowSelect beforehand, and currentChanged
 * catches the rest, with m_approved sparing a second question. Keys reach filterKey from the grid
 * or, while a cell is edited, from the delegate's event filter; m_forwardingKey and m_editorKey
 * mark those already filtered, so that no key is offered twice. Size and fixed-cell changes end in
 * refreshCells, which gives every cell an item, flags and background.
 */
#include "StringGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

// The view installs the delegate as the editor's event filter, ahead of any filter of ours, so
// the editor's keys are filtered here.
class StringGridDelegate : public QStyledItemDelegate {
public:
    explicit StringGridDelegate(StringGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        m_grid->editorCreated(editor);
        return editor;
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && !m_grid->m_forwardingKey) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (m_grid->filterKey(key))
                return true;
            // Qt passes an ignored key on to the parent widgets as the same event object, so its
            // address is enough for keyPressEvent to recognise it.
            m_grid->m_editorKey = key;
        }
        if (event->type() == QEvent::KeyRelease) {
            m_grid->m_editorKey = static_cast<QKeyEvent*>(event);
            emit m_grid->keyReleased(static_cast<QKeyEvent*>(event)->key());
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    StringGrid* m_grid;
};

namespace {

// The character a key event types, as the key filter sees it; null for keys that type none.
QChar typedChar(const QKeyEvent* event)
{
    switch (event->key()) {
    // Backspace and Enter are mapped by key code, because their text is a control character and
    // would fail the isPrint test below, as Ctrl+A does.
    case Qt::Key_Backspace: return QChar('\b');
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar('\r');
    default: break;
    }
    const QString text = event->text();
    return text.isEmpty() || !text[0].isPrint() ? QChar() : text[0];
}

}  // namespace

StringGrid::StringGrid(QWidget* parent) : QTableWidget(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // A header raises sections smaller than its minimum, so the low limit is what lets narrow rows
    // and columns keep their size.
    verticalHeader()->setMinimumSectionSize(8);
    horizontalHeader()->setMinimumSectionSize(8);
    // setItemDelegate takes no ownership; the delegate is deleted with the grid because the grid
    // is its parent.
    setItemDelegate(new StringGridDelegate(this));
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setTabKeyNavigation(true);
    SetColCount(5);
    SetRowCount(5);
    SetDefaultColWidth(64);
    SetDefaultRowHeight(24);
}

void StringGrid::SetColCount(int count)
{
    setColumnCount(std::max(count, 0));
    // Own widths of removed columns are forgotten. With widths stored for columns 3 and 7, a count
    // of 5 erases 7 and keeps 3, so column 7 comes back later at the default width.
    m_colWidths.erase(m_colWidths.lower_bound(columnCount()), m_colWidths.end());
    refreshCells();
}

void StringGrid::SetRowCount(int count)
{
    setRowCount(std::max(count, 0));
    refreshCells();
}

void StringGrid::SetFixedCols(int count)
{
    m_fixedCols = std::max(count, 0);
    refreshCells();
}

void StringGrid::SetFixedRows(int count)
{
    m_fixedRows = std::max(count, 0);
    refreshCells();
}

void StringGrid::SetDefaultColWidth(int width)
{
    m_colWidths.clear();
    horizontalHeader()->setDefaultSectionSize(width);
    applyColWidths();
}

void StringGrid::SetColWidths(int col, int width)
{
    if (col < 0 || col >= columnCount())
        return;
    m_colWidths[col] = width;
    setColumnWidth(col, width);
}

void StringGrid::applyColWidths()
{
    const int width = horizontalHeader()->defaultSectionSize();
    for (int c = 0; c < columnCount(); ++c) {
        const auto own = m_colWidths.find(c);
        setColumnWidth(c, own != m_colWidths.end() ? own->second : width);
    }
}

void StringGrid::SetDefaultRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
    for (int r = 0; r < rowCount(); ++r)
        setRowHeight(r, height);
}

QString StringGrid::Cells(int col, int row) const
{
    const QTableWidgetItem* cell = item(row, col);
    return cell ? cell->text() : QString();
}

void StringGrid::SetCells(int col, int row, const QString& text)
{
    QTableWidgetItem* cell = cellItem(col, row);
    if (!cell)
        return;
    cell->setText(text);
    // An equal text is not set again, which would move the editor's cursor to the end. setText
    // does not emit textEdited, so this cannot loop back through editorCreated's handler.
    if (m_editor && currentRow() == row && currentColumn() == col && m_editor->text() != text)
        m_editor->setText(text);
}

bool StringGrid::SetCurrentCell(int col, int row)
{
    if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount())
        return false;
    // Staying on the current cell counts as success and does not ask selectCell.
    if (col == currentColumn() && row == currentRow())
        return true;
    if (!allowSelect(col, row))
        return false;
    setCurrentCell(row, col, QItemSelectionModel::ClearAndSelect);
    return true;
}

void StringGrid::SetSelection(int left, int top, int right, int bottom)
{
    const QSignalBlocker blocker(selectionModel());
    clearSelection();
    // The range takes top, left, bottom, right, hence the changed order of the arguments.
    setRangeSelected(QTableWidgetSelectionRange(top, left, bottom, right), true);
}

// The grid scrolls by whole rows and columns, so a bar's value is the first row or column shown.
int StringGrid::TopRow() const
{
    return verticalScrollBar()->value();
}

void StringGrid::SetTopRow(int row)
{
    if (row >= 0 && row < rowCount())
        verticalScrollBar()->setValue(row);
}

int StringGrid::LeftCol() const
{
    return horizontalScrollBar()->value();
}

void StringGrid::SetLeftCol(int col)
{
    if (col >= 0 && col < columnCount())
        horizontalScrollBar()->setValue(col);
}

int StringGrid::VisibleRowCount() const
{
    // The first row's height stands for all rows, and the integer division drops a row shown in
    // part: 250 px at 24 px a row gives 10.
    const int height = rowCount() > 0 ? rowHeight(0) : 0;
    return height > 0 ? viewport()->height() / height : 0;
}

QLineEdit* StringGrid::InplaceEditor() const
{
    // A closed editor is deleted later, not at once, so m_editor can still point to it; the view's
    // state tells whether editing goes on.
    return state() == QAbstractItemView::EditingState ? m_editor.data() : nullptr;
}

void StringGrid::keyPressEvent(QKeyEvent* event)
{
    // A key the editor did not take comes on to the grid; it has been filtered already.
    const bool fromEditor = event == m_editorKey;
    // Cleared on each key, as a later event could be created at the same address and be taken for
    // the editor's.
    m_editorKey = nullptr;
    if (!fromEditor && filterKey(event)) {
        event->accept();
        return;
    }
    // A typed key opens the editor and is handed on to it; it has been filtered once already.
    m_forwardingKey = true;
    QTableWidget::keyPressEvent(event);
    m_forwardingKey = false;
}

void StringGrid::keyReleaseEvent(QKeyEvent* event)
{
    // A release that came through the editor was already reported by the delegate's filter.
    if (event != m_editorKey)
        emit keyReleased(event->key());
    m_editorKey = nullptr;
    QTableWidget::keyReleaseEvent(event);
}

void StringGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Asked before the base class sees the press, so a refused cell becomes neither current nor
    // selected. Pressing the current cell again asks nothing.
    if (index.isValid() && index != currentIndex() && !allowSelect(index.column(), index.row())) {
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void StringGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class finishes the click first, so handlers of clicked see its result.
    QTableWidget::mouseReleaseEvent(event);
    emit clicked();
}

QModelIndex StringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex next = QTableWidget::moveCursor(action, modifiers);
    if (!next.isValid() || next == currentIndex())
        return next;
    // A refused key move stays where it is; the cells beyond the refused one are not tried.
    return allowSelect(next.column(), next.row()) ? next : currentIndex();
}

bool StringGrid::allowSelect(int col, int row)
{
    // Fixed cells are refused without asking. selectCell's handlers write through the pointer to
    // this local, so they must be connected directly, not queued.
    bool canSelect = !isFixed(col, row);
    if (canSelect)
        emit selectCell(col, row, &canSelect);
    if (canSelect)
        m_approved = QPoint(col, row);
    return canSelect;
}

void StringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // A move that allowSelect has just approved matches m_approved and passes without a second
    // selectCell.
    if (!m_reverting && current.isValid() &&
        QPoint(current.column(), current.row()) != m_approved &&
        !allowSelect(current.column(), current.row())) {
        // setCurrentIndex calls this method again for the way back. The flag lets that inner call
        // reach the base class without asking about the old cell, and the refused move returns
        // without telling the base class.
        m_reverting = true;
        selectionModel()->setCurrentIndex(previous, QItemSelectionModel::ClearAndSelect);
        m_reverting = false;
        return;
    }
    QTableWidget::currentChanged(current, previous);
}

bool StringGrid::isFixed(int col, int row) const
{
    // One match is enough: with one fixed column and one fixed row, (0, 5) and (3, 0) are fixed
    // and (1, 1) is not.
    return col < m_fixedCols || row < m_fixedRows;
}

QTableWidgetItem* StringGrid::cellItem(int col, int row)
{
    if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount())
        return nullptr;
    QTableWidgetItem* cell = item(row, col);
    if (!cell) {
        // Items are made on demand, and setItem hands them to the table, which deletes them.
        cell = new QTableWidgetItem;
        setItem(row, col, cell);
    }
    return cell;
}

void StringGrid::refreshCells()
{
    const QBrush fixedBrush = palette().button();
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            QTableWidgetItem* cell = cellItem(c, r);
            if (isFixed(c, r)) {
                // Enabled keeps the text from being greyed; leaving out selectable and editable is
                // what locks the cell.
                cell->setFlags(Qt::ItemIsEnabled);
                cell->setBackground(fixedBrush);
            } else {
                cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
                // An empty brush gives the cell back the view's own background after it was a
                // fixed one.
                cell->setBackground(QBrush());
            }
        }
    }
    applyColWidths();
    // Setting the default to itself gives new rows the common height, and resets any row sized on
    // its own.
    SetDefaultRowHeight(verticalHeader()->defaultSectionSize());
}

bool StringGrid::filterKey(QKeyEvent* event)
{
    QChar key = typedChar(event);
    if (key.isNull())
        return false;
    // Handlers get the address of a local copy, and all that is taken back is whether it is null;
    // a different character put there does not replace the typed one.
    emit keyPressed(&key);
    return key.isNull();
}

void StringGrid::editorCreated(QLineEdit* editor)
{
    m_editor = editor;
    // textEdited fires for the user's typing and not for setText. The cell is looked up at each
    // edit, as the current one.
    connect(editor, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (QTableWidgetItem* cell = cellItem(currentColumn(), currentRow()))
            cell->setText(text);
    });
}
