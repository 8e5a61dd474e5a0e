/*
 * Lists the grid's nodes in a table, one per row, and edits their attribute values through an edit
 * box or a True/False box laid over the cell. Selecting a cell records its column and row in
 * CurCol and CurRow; the editors' handlers later write to that cell, hand the value to SetNumber
 * and let RunSaveUndo apply it. Picking rows in column 0 turns them into the plan's node selection
 * instead. Row r stands for node r - 1 throughout, because row 0 holds the headings. Project must
 * be set before the table is filled.
 */
#include "TfrmCalTable.h"

#include "LangText.h"
#include "MessageService.h"
#include "NodeAttrValues.h"
#include "StringGrid.h"
#include "TRCalcData.h"
#include "TRProject.h"
#include "TRSurEdit.h"
#include "TfrmSectionEdit.h"
#include "TfrmSetNumber.h"
#include "TranslateForm.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace {

// Hands the widget back so that a child can be created, named and stored in one expression.
template <typename T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The language texts count from 1, so attribute 0 takes "str1"; attributes from the fourth on get
// an empty heading.
QString attrName(int k)
{
    return k < 3 ? GetLangText(QStringLiteral("CalcdataTable"), QStringLiteral("str%1").arg(k + 1))
                 : QString();
}

// Any value but zero reads as True. The cell handlers compare with these exact words, so they must
// match the items of ComboBox1.
QString flagText(double v)
{
    return v != 0 ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

TfrmCalTable::TfrmCalTable(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmCalTable"));
    setWindowTitle(QStringLiteral("属性テーブル"));
    Panel1 = named(new QFrame(this), "Panel1");
    StringGrid1 = named(new StringGrid(Panel1), "StringGrid1");
    StringGrid1->SetFixedCols(0);
    StringGrid1->SetFixedRows(1);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // The editors are children of the viewport, not of the grid, so that a cell's visual rectangle
    // can serve directly as their geometry.
    Edit1 = named(new QLineEdit(StringGrid1->viewport()), "Edit1");
    ComboBox1 = named(new QComboBox(StringGrid1->viewport()), "ComboBox1");
    ComboBox1->addItems({QStringLiteral("False"), QStringLiteral("True")});
    Button1 = named(new QPushButton(this), "Button1");
    Button1->hide();
    Edit1->hide();
    ComboBox1->hide();
    auto* panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(StringGrid1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(Panel1);
    setFixedSize(862, 647);

    connect(StringGrid1, &StringGrid::selectCell, this, &TfrmCalTable::StringGrid1SelectCell);
    connect(StringGrid1, &StringGrid::clicked, this, &TfrmCalTable::StringGrid1Click);
    // Picked rows are shown through cell backgrounds, which have to be worked out again whenever
    // the selection changes.
    connect(StringGrid1, &QTableWidget::itemSelectionChanged, this,
            &TfrmCalTable::StringGrid1DrawCell);
    // The attribute cells are edited only through the editors laid over them.
    connect(StringGrid1, &StringGrid::keyPressed, this, [](QChar* key) { *key = QChar(); });
    // The activated signal comes from a user's choice and not from setCurrentIndex, so filling the
    // box does not store a value.
    connect(ComboBox1, &QComboBox::activated, this, &TfrmCalTable::ComboBox1Change);
    Edit1->installEventFilter(this);
    ComboBox1->installEventFilter(this);
    // An item view receives its mouse and wheel events on the viewport, so the filter has to sit
    // there.
    StringGrid1->viewport()->installEventFilter(this);
}

// Mouse and wheel events are passed on after their handler has run, so the grid still does its own
// selecting. A true result is kept for keys of Edit1 that must not reach the box.
bool TfrmCalTable::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == StringGrid1->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            StringGrid1MouseDown(StringGrid1->rowAt(int(mouse->position().y())));
        } else if (event->type() == QEvent::MouseButtonRelease) {
            StringGrid1MouseUp(static_cast<QMouseEvent*>(event)->modifiers());
        } else if (event->type() == QEvent::Wheel) {
            StringGrid1MouseWheel();
        }
    } else if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Edit1Exit();
            return true;
        }
        // Keys without printable text, such as Backspace, pass through; a printable character has
        // to be accepted by NumberKey.
        const QString text = key->text();
        if (!text.isEmpty() && text.front().isPrint() && !TfrmSetNumber::NumberKey(text.front()))
            return true;
    } else if (watched == ComboBox1 && event->type() == QEvent::FocusOut &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // Opening the drop-down list also takes the focus from the box; that case is left out
        // above, since hiding the box then would take the list away before a choice is made.
        ComboBox1Exit();
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmCalTable::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (Project)
        FormShow();
}

void TfrmCalTable::FormShow()
{
    Edit1->hide();
    ComboBox1->hide();
    Button1->hide();
    ViewData();
    if (ShowPlanSelection && Plan) {
        // Finds the lowest selected node, skipping entries of -1, and scrolls its row to the top:
        // node 4 is in row 5.
        int first = -1;
        for (int n : Plan->SelectedNodes)
            if (n != -1 && (first < 0 || n < first))
                first = n;
        if (first > 0)
            StringGrid1->scrollToItem(StringGrid1->item(first + 1, 0),
                                      QAbstractItemView::PositionAtTop);
    }
    TranslateForm(QStringLiteral("frmCalTable"));
}

// Rebuilds the whole table from CalcData: column 0 is the node number, 1 to 5 hold i, j, x, y and
// z, and attribute k sits in column 6 + k.
void TfrmCalTable::ViewData()
{
    const TRCalcData& grid = *Project->CalcData;
    const int defs = int(grid.AttrDefs.size());
    const int nodes = int(grid.Nodes.size());
    // Refilling must not set off the selection handlers on a half-built table; the cells are
    // therefore painted explicitly at the end.
    const QSignalBlocker block(StringGrid1);
    StringGrid1->clearContents();
    StringGrid1->SetColCount(defs + 6);
    StringGrid1->SetRowCount(nodes + 1);
    StringGrid1->SetDefaultColWidth(80);
    StringGrid1->SetColWidths(6, 150);
    StringGrid1->SetColWidths(7, 210);
    const QStringList heads = {QString(), "i", "j", "x", "y", "z"};
    for (int c = 0; c < 6; ++c)
        StringGrid1->SetCells(c, 0, heads[c]);
    for (int k = 0; k < defs; ++k)
        StringGrid1->SetCells(6 + k, 0, attrName(k));
    for (int n = 0; n < nodes; ++n) {
        const TRCalcDataUnit& u = grid.Nodes[std::size_t(n)];
        const int r = n + 1;
        StringGrid1->SetCells(0, r, QString::number(r));
        // Nodes are stored row by row with NJ to a row: for NJ = 5, node 7 shows i = 2 and j = 3.
        // The lower bound of 1 prevents a division by zero on an empty grid.
        StringGrid1->SetCells(1, r, QString::number(n / std::max(grid.NJ, 1) + 1));
        StringGrid1->SetCells(2, r, QString::number(n % std::max(grid.NJ, 1) + 1));
        StringGrid1->SetCells(3, r, QString::number(u.X, 'f', 4));
        StringGrid1->SetCells(4, r, QString::number(u.Y, 'f', 4));
        StringGrid1->SetCells(5, r, QString::number(u.Z, 'f', 4));
        for (int k = 0; k < defs; ++k) {
            const double v = NodeAttrValue(grid, n, k);
            StringGrid1->SetCells(6 + k, r, AttrIsReal(grid, k) ? QString::number(v, 'g', 15)
                                                                : flagText(v));
        }
    }
    StringGrid1DrawCell();
}

// Gathers the rows to highlight first, from the plan's selection and from the grid's own ranges,
// then restyles each existing item; the pick colour overrides the normal background.
void TfrmCalTable::StringGrid1DrawCell()
{
    const QColor pick = QColor::fromRgb(0x85, 0x75, 0xDF);
    std::set<int> planRows;
    if (ShowPlanSelection && Plan)
        for (int n : Plan->SelectedNodes)
            if (n != -1)
                planRows.insert(n + 1);
    std::set<int> picked;
    if (RowPickMode && !HideRowPick)
        for (const QTableWidgetSelectionRange& range : StringGrid1->selectedRanges())
            for (int r = range.topRow(); r <= range.bottomRow(); ++r)
                picked.insert(r);
    const QSignalBlocker block(StringGrid1);
    for (int r = 0; r < StringGrid1->RowCount(); ++r)
        for (int c = 0; c < StringGrid1->ColCount(); ++c) {
            // A cell that was never given a text has no item and nothing to style.
            QTableWidgetItem* item = StringGrid1->item(r, c);
            if (!item)
                continue;
            QFont font = item->font();
            font.setBold(r == 0 || c == 0);
            item->setFont(font);
            item->setTextAlignment(Qt::AlignCenter);
            QColor back = r > 0 && c >= 1 && c <= 5 ? palette().color(QPalette::Button)
                                                    : QColor(Qt::white);
            if (picked.count(r) || planRows.count(r))
                back = pick;
            item->setBackground(back);
            item->setForeground(Qt::black);
        }
}

// Ends the display of the plan's selection, then sorts by column: 1 to 5 are refused, 0 starts row
// picking, and from 6 on the matching editor opens over the cell.
void TfrmCalTable::StringGrid1SelectCell(int col, int row, bool* canSelect)
{
    CurCol = col;
    CurRow = row;
    HideRowPick = false;
    if (ShowPlanSelection) {
        ShowPlanSelection = false;
        StringGrid1DrawCell();
    }
    if (col >= 1 && col <= 5) {
        *canSelect = false;
        return;
    }
    RowPickMode = col == 0;
    Edit1->hide();
    ComboBox1->hide();
    if (col <= 5)
        return;
    const bool real = AttrIsReal(*Project->CalcData, col - 6);
    QWidget* editor = real ? static_cast<QWidget*>(Edit1) : ComboBox1;
    if (real) {
        Edit1->setText(StringGrid1->Cells(col, row));
    } else {
        // Loading the cell's present value into the box is not an edit, so its signals are held
        // back.
        const QSignalBlocker block(ComboBox1);
        ComboBox1->setCurrentIndex(StringGrid1->Cells(col, row) == QLatin1String("False") ? 0
                                                                                          : 1);
    }
    placeEditor(editor, col, row);
}

void TfrmCalTable::placeEditor(QWidget* editor, int col, int row)
{
    const QRect cell = StringGrid1->visualRect(StringGrid1->model()->index(row, col));
    editor->setGeometry(cell);
    editor->show();
    editor->raise();
    editor->setFocus();
}

// Makes one row's node the plan's whole selection, which is what a later RunSaveUndo applies its
// value to. The heading row and a missing plan are ignored.
void TfrmCalTable::selectOnly(int row)
{
    if (!Plan || row < 1)
        return;
    Plan->SelectedNodes = {row - 1};
    Plan->RefreshAttrDisplay();
    if (Plan->ToolButton11)
        Plan->ToolButton11->setEnabled(true);
}

// Reloads the open editor from the current cell and selects that cell's node. With no editor open,
// as in row picking, the plan's selection is left alone.
void TfrmCalTable::StringGrid1Click()
{
    HideRowPick = false;
    ShowPlanSelection = false;
    if (Edit1->isVisible()) {
        Edit1->setText(StringGrid1->Cells(CurCol, CurRow));
    } else if (ComboBox1->isVisible()) {
        const QSignalBlocker block(ComboBox1);
        ComboBox1->setCurrentIndex(
            StringGrid1->Cells(CurCol, CurRow) == QLatin1String("False") ? 0 : 1);
    } else {
        return;
    }
    selectOnly(CurRow);
}

// A press on a row outside the present picks drops them; a press on one of them keeps them until
// the button is released.
void TfrmCalTable::StringGrid1MouseDown(int row)
{
    if (!RowPickMode)
        return;
    if (std::find(PickedRows.begin(), PickedRows.end(), row) == PickedRows.end())
        PickedRows.clear();
}

// Collects the rows of the finished selection, leaving out heading row 0, and passes them to the
// plan as node indices. Shift or Ctrl adds them to the plan's selection; otherwise they replace
// it.
void TfrmCalTable::StringGrid1MouseUp(Qt::KeyboardModifiers modifiers)
{
    if (!RowPickMode || !Plan)
        return;
    PickedRows.clear();
    for (const QTableWidgetSelectionRange& range : StringGrid1->selectedRanges())
        for (int r = std::max(range.topRow(), 1); r <= range.bottomRow(); ++r)
            PickedRows.push_back(r);
    if (PickedRows.empty())
        return;
    if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier)))
        Plan->SelectedNodes.clear();
    for (int r : PickedRows)
        Plan->SelectedNodes.push_back(r - 1);
    // Makes StringGrid1DrawCell colour the plan's selected nodes until another cell is selected or
    // clicked.
    ShowPlanSelection = true;
    Plan->AttrTableDirty = true;
    Plan->RefreshAttrDisplay();
    if (Plan->ToolButton11)
        Plan->ToolButton11->setEnabled(true);
}

void TfrmCalTable::StringGrid1MouseWheel()
{
    selectOnly(CurRow);
}

// A value that could not be written leaves the table showing the grid's values.
void TfrmCalTable::RunSaveUndo()
{
    // EditAttr is borrowed for the length of the call: it names the edited column's attribute,
    // column 7 being attribute 1, and gets its former value back whatever the result. The caller
    // must have put the new value into SetNumber first.
    TRSurEdit& settings = *Project->SurEdit;
    SavedEditAttr = settings.EditAttr;
    settings.EditAttr = CurCol - 6;
    const bool applied = SetNumber->ApplyToSelection();
    settings.EditAttr = SavedEditAttr;
    if (!applied)
        ViewData();
}

// A text that is not a number stays in the editor with the error shown; nothing is stored.
void TfrmCalTable::Edit1Exit()
{
    const QString text = Edit1->text();
    // An unchanged text skips the storing and merely closes the editor.
    if (text != StringGrid1->Cells(CurCol, CurRow)) {
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        if (!ok) {
            ShowError(GetLangText(QStringLiteral("SetNumber"), QStringLiteral("str1")).arg(text));
            return;
        }
        StringGrid1->SetCells(CurCol, CurRow, text);
        SetNumber->SetValue = v;
        RunSaveUndo();
        Plan->RefreshAttrDisplay();
    }
    Edit1->hide();
}

// Stores the choice at once, so ComboBox1Exit has nothing left to save. Choosing the value already
// in the cell does nothing.
void TfrmCalTable::ComboBox1Change(int index)
{
    if (index < 0)
        return;
    const QString text = index == 1 ? QStringLiteral("True") : QStringLiteral("False");
    if (text == StringGrid1->Cells(CurCol, CurRow))
        return;
    StringGrid1->SetCells(CurCol, CurRow, text);
    SetNumber->SetFlag = index;
    RunSaveUndo();
    Plan->RefreshAttrDisplay();
}

void TfrmCalTable::ComboBox1Exit()
{
    ComboBox1->hide();
}
