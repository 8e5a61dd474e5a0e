/*
 * Lets the user split the river into distance ranges, each with its own division count, and set
 * the lateral blocks, then writes both to the project's generate info. FormShow loads the range
 * grid from that info with the counts of Split.txt laid over it, and m_blocks does the same for
 * the block grid. Selecting an end cell opens a list of section distances; the choice there, like
 * the insert and delete commands, changes neighbouring rows together so that one range starts
 * where the one before it ends. The ranges live only as cell text until Button1Click reads them
 * back. Project must be set before FormShow runs.
 */
#include "TfrmMakeSectionHor.h"

#include "LangText.h"
#include "MessageService.h"
#include "Rprj.h"
#include "SplitUndoLists.h"
#include "StringGrid.h"
#include "TMeshGenerateInfo.h"
#include "TRMeshData.h"
#include "TRProject.h"
#include "TRSurEdit.h"
#include "TextFile.h"
#include "TfrmSectionEdit.h"
#include "TranslateForm.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Uses the default of QString::number, six significant digits without trailing zeros: 1.5 becomes
// "1.5Km" and 2.0 becomes "2Km".
QString km(double d)
{
    return QString::number(d) + QStringLiteral("Km");
}

// Takes its text by value because remove() changes it in place. "1.5Km" gives 1.5; an empty cell
// or text that is no number gives 0.
double readKm(QString text)
{
    return text.remove(QStringLiteral("Km")).trimmed().toDouble();
}

QString text(const char* key)
{
    return GetLangText(QStringLiteral("MakeSectionHor"), QString::fromLatin1(key));
}

// Returns the widget with its own type, so creating, naming and storing it fit in one expression.
template <typename T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

TfrmMakeSectionHor::TfrmMakeSectionHor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMakeSectionHor"));
    setWindowTitle(QStringLiteral("メッシュ分割設定"));
    Label1 = named(new QLabel(QStringLiteral("区間数："), this), "Label1");
    StaticText1 = named(new QLabel(this), "StaticText1");
    Label2 = named(new QLabel(QStringLiteral("区  間"), this), "Label2");
    Label3 = named(new QLabel(QStringLiteral("縦断分割数"), this), "Label3");
    StringGrid1 = named(new StringGrid(this), "StringGrid1");
    StringGrid1->SetFixedCols(0);
    StringGrid1->SetFixedRows(0);
    StringGrid1->SetColCount(3);
    StringGrid1->SetDefaultColWidth(110);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The list is a child of the grid's viewport, so placeEndList can use the cell's rectangle as
    // it stands, with no mapping between coordinates.
    ComboBox1 = named(new QComboBox(StringGrid1->viewport()), "ComboBox1");
    ComboBox1->hide();
    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    Insert1 = PopupMenu1->addAction(QStringLiteral("区間挿入"));
    Insert1->setObjectName(QStringLiteral("Insert1"));
    Delete1 = PopupMenu1->addAction(QStringLiteral("区間削除"));
    Delete1->setObjectName(QStringLiteral("Delete1"));
    Label5 = named(new QLabel(QStringLiteral("最大ブロック数："), this), "Label5");
    StaticText2 = named(new QLabel(this), "StaticText2");
    Label4 = named(new QLabel(QStringLiteral("ブロック数："), this), "Label4");
    ComboBox2 = named(new QComboBox(this), "ComboBox2");
    Label6 = named(new QLabel(QStringLiteral("横断分割数"), this), "Label6");
    StringGrid2 = named(new StringGrid(this), "StringGrid2");
    StringGrid2->SetFixedRows(0);
    StringGrid2->SetFixedCols(1);
    StringGrid2->SetColCount(2);
    StringGrid2->SetDefaultColWidth(110);
    StringGrid2->horizontalHeader()->hide();
    Button1 = named(new QPushButton(QStringLiteral("実行"), this), "Button1");
    Button1->setDefault(true);
    Button2 = named(new QPushButton(QStringLiteral("キャンセル"), this), "Button2");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(StaticText1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Label3, 1, 1);
    grid->addWidget(StringGrid1, 2, 0, 1, 2);
    grid->addWidget(Label5, 3, 0);
    grid->addWidget(StaticText2, 3, 1);
    grid->addWidget(Label4, 4, 0);
    grid->addWidget(ComboBox2, 4, 1);
    grid->addWidget(Label6, 5, 0, 1, 2);
    grid->addWidget(StringGrid2, 6, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    grid->addLayout(buttons, 7, 0, 1, 2);
    resize(380, 460);

    // The widgets must exist by now, since m_blocks keeps pointers to them. Its Prefix and
    // FlagCount get their real values in FormShow.
    m_blocks = {StaticText2, ComboBox2, StringGrid2, {}, 0};
    connect(Button1, &QPushButton::clicked, this, &TfrmMakeSectionHor::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmMakeSectionHor::Button2Click);
    connect(StringGrid1, &StringGrid::selectCell, this,
            &TfrmMakeSectionHor::StringGrid1SelectCell);
    connect(ComboBox1, &QComboBox::activated, this, &TfrmMakeSectionHor::ComboBox1Click);
    connect(Insert1, &QAction::triggered, this, &TfrmMakeSectionHor::Insert1Click);
    connect(Delete1, &QAction::triggered, this, &TfrmMakeSectionHor::Delete1Click);
    connect(ComboBox2, &QComboBox::currentIndexChanged, this,
            &TfrmMakeSectionHor::ComboBox2Change);
    // cellChanged also fires when code writes a cell, which is why the methods that fill or
    // rearrange the rows block the grid's signals first.
    connect(StringGrid1, &QTableWidget::cellChanged, this,
            &TfrmMakeSectionHor::StringGrid1SetEditText);
    // Keys: the range grid takes counts in column 2 only; the block grid counts.
    connect(StringGrid1, &StringGrid::keyPressed, this, [this](QChar* key) {
        if (StringGrid1->Col() != 2)
            *key = QChar();
        else
            DivisionBlockGrid::FilterKey(key);
    });
    connect(StringGrid2, &StringGrid::keyPressed, this, &DivisionBlockGrid::FilterKey);
    connect(StringGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(StringGrid1->mapToGlobal(at)); });
}

// Reloads everything from the project, so edits left in the range grid by an earlier use are
// overwritten. The row count is set before the cells are written, and readSplitFile runs before
// them because they show m_counts. It also replaces the plan's OnSectionEdited handler; nothing
// here takes it out again on close, so the dialog has to live as long as the plan may call it.
void TfrmMakeSectionHor::FormShow()
{
    TMeshGenerateInfo& info = *Project->SurEdit->GenerateInfo;
    const TRMeshData& sections = *Project->DivideMeshData;
    ComboBox1->hide();
    StringGrid1->SetRowCount(info.SplitNum());
    showRangeCount();
    readSplitFile(info);
    {
        const QSignalBlocker block(StringGrid1);
        for (int r = 0; r < info.SplitNum(); ++r) {
            StringGrid1->SetCells(0, r, km(info.SplitP1[std::size_t(r)]));
            StringGrid1->SetCells(1, r, km(info.SplitP2[std::size_t(r)]));
            // m_counts starts as a copy of info.Split, so this relies on info.Split holding at
            // least SplitNum entries.
            StringGrid1->SetCells(2, r, QString::number(m_counts[std::size_t(r)]));
        }
    }
    m_blocks.Prefix = text("str1");
    m_blocks.FlagCount = sections.MinFlagCount;
    m_blocks.Fill(info);
    if (Plan)
        Plan->OnSectionEdited = [this](QObject* sender) { sectionEdited(sender); };
    TranslateForm(QStringLiteral("frmMakeSectionHor"));
    // The arguments are column, then row: the dialog opens on the first count, a column where the
    // end list stays hidden.
    if (info.SplitNum() > 0)
        StringGrid1->SetCurrentCell(2, 0);
}

// The counts of Split.txt stand for the stored ones where the file has them; the rest keep
// their own. A file that does not read as counts of at least 1 is set aside with one warning.
void TfrmMakeSectionHor::readSplitFile(const TMeshGenerateInfo& info)
{
    // Starting from the stored counts means each early return below leaves a usable list.
    m_counts = info.Split;
    const QString path = Project->DataDir + QStringLiteral("Split.txt");
    if (!QFileInfo(path).isFile())
        return;
    QStringList lines;
    std::vector<int> counts;
    // good only ever goes from true to false, so one bad line spoils the whole file. Lines "3", ""
    // and "5" give the counts 3 and 5; "3" and "x" fail, because toInt reports the second as no
    // number.
    bool good = readTextLines(path, lines);
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        bool ok = false;
        counts.push_back(line.trimmed().toInt(&ok));
        good = good && ok && counts.back() >= 1;
    }
    if (!good) {
        ShowWarning(text("str2") + QLatin1Char('\n') + path, text("str3"));
        return;
    }
    // A file with one count, or none, still replaces SplitFileCounts, but the ranges on show keep
    // their stored counts.
    SplitFileCounts = counts;
    if (counts.size() < 2)
        return;
    // The shorter list sets the limit. Stored counts 2, 2, 2 with a file of 5, 6 become 5, 6, 2; a
    // fourth count in the file would not be shown.
    for (std::size_t r = 0; r < m_counts.size() && r < counts.size(); ++r)
        m_counts[r] = counts[r];
}

void TfrmMakeSectionHor::showRangeCount()
{
    StaticText1->setText(QString::number(StringGrid1->RowCount()));
}

double TfrmMakeSectionHor::cellKm(int col, int row) const
{
    return readKm(StringGrid1->Cells(col, row));
}

// Treats the three columns differently: the start cannot be selected and sends the user to the
// count, the end opens the list of possible ends, and the count only hides that list.
void TfrmMakeSectionHor::StringGrid1SelectCell(int col, int row, bool* canSelect)
{
    if (col == 0) {
        *canSelect = false;
        // Queued, because moving the current cell straight away would re-enter the grid while it
        // is still waiting for the answer in canSelect.
        QMetaObject::invokeMethod(this, [this, row] { StringGrid1->SetCurrentCell(2, row); },
                                  Qt::QueuedConnection);
        return;
    }
    if (col != 1) {
        ComboBox1->hide();
        return;
    }
    // Offers the sections beyond the range's start and preselects the first one at or past the
    // present end. With sections at 0, 1, 2 and 3 and the range 1 to 2, the list is 2Km, 3Km and
    // chosen is 0. This relies on the sections being in ascending order. An empty end cell starts
    // with found true, so the first entry is chosen.
    const TRMeshData& sections = *Project->DivideMeshData;
    const double start = cellKm(0, row);
    const QString end = StringGrid1->Cells(1, row);
    const QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    int chosen = 0;
    bool found = end.isEmpty();
    for (int s = 0; s < sections.Count(); ++s) {
        const double d = sections.GetItem(s)->Distance;
        if (d <= start)
            continue;
        if (!found && d >= readKm(end)) {
            chosen = ComboBox1->count();
            found = true;
        }
        ComboBox1->addItem(km(d));
    }
    // Index -1 stands for no choice when no section lies beyond the start.
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? chosen : -1);
    placeEndList(row);
}

void TfrmMakeSectionHor::placeEndList(int row)
{
    const QRect cell = StringGrid1->visualRect(StringGrid1->model()->index(row, 1));
    ComboBox1->setGeometry(cell.left(), cell.top(), std::max(cell.width(), 107), 20);
    ComboBox1->show();
    ComboBox1->raise();
    ComboBox1->setFocus();
}

// Gives the selected range a new end and repairs the rows after it. Shortening the last range adds
// a row for the rest of the river; on other rows, following ranges are removed or get a new start,
// so no gap or overlap is left.
void TfrmMakeSectionHor::ComboBox1Click(int index)
{
    if (index < 0)
        return;
    const int r = StringGrid1->Row();
    if (r < 0)
        return;
    const QString end = ComboBox1->itemText(index);
    const double e = readKm(end);
    const QSignalBlocker block(StringGrid1);
    StringGrid1->SetCells(1, r, end);
    const int last = StringGrid1->RowCount() - 1;
    if (r == last) {
        // The last list entry is the last section, after which nothing is left to cover. With
        // sections 0 to 5 and one range 0 to 5, choosing 2Km is index 1 of 5 entries, so the range
        // becomes 0 to 2 and a new one runs from 2 to 5 with a count of 1.
        if (index != ComboBox1->count() - 1) {
            const TRMeshData& sections = *Project->DivideMeshData;
            StringGrid1->SetRowCount(last + 2);
            StringGrid1->SetCells(0, last + 1, end);
            StringGrid1->SetCells(
                1, last + 1, km(sections.GetItem(sections.Count() - 1)->Distance));
            StringGrid1->SetCells(2, last + 1, QStringLiteral("1"));
            showRangeCount();
        }
        return;
    }
    // The ranges that the new end swallows go; the next one starts at the new end.
    while (StringGrid1->RowCount() > 1 && r < StringGrid1->RowCount() - 1 &&
           cellKm(1, r + 1) <= e) {
        // The rows below move up, so the next candidate is again at r + 1. For ranges 0-1, 1-2 and
        // 2-5, a new end of 2 on the first removes 1-2 and stops at 2-5; a new end of 5 removes
        // both.
        StringGrid1->removeRow(r + 1);
        showRangeCount();
    }
    // Needed for a shorter end too: the next range then starts earlier and takes over the stretch
    // given up.
    if (r + 1 < StringGrid1->RowCount())
        StringGrid1->SetCells(0, r + 1, end);
    placeEndList(r);
}

void TfrmMakeSectionHor::ComboBox1Exit()
{
    ComboBox1->hide();
}

// Splits the selected range at the first section beyond its start. With sections 0 to 5, a range
// 0-5 with count 4 becomes 0-1 with count 1 and 1-5 with count 4.
void TfrmMakeSectionHor::Insert1Click()
{
    const int r = StringGrid1->Row();
    if (r < 0)
        return;
    const TRMeshData& sections = *Project->DivideMeshData;
    if (sections.Count() == 0)
        return;
    const double start = cellKm(0, r);
    const double lastDistance = sections.GetItem(sections.Count() - 1)->Distance;
    int pick = -1;
    for (int s = 0; s < sections.Count(); ++s) {
        const double d = sections.GetItem(s)->Distance;
        // The last section is left out, since a range ending there would leave nothing for the row
        // below.
        if (d > start && d != lastDistance) {
            pick = s;
            break;
        }
    }
    if (pick < 0)
        return;
    const double d = sections.GetItem(pick)->Distance;
    // A range that already ends at the section found is one interval long and cannot be split. On
    // the last row the test before the insertion has the same effect.
    const bool lastRow = r == StringGrid1->RowCount() - 1;
    if (!lastRow && d == cellKm(1, r))
        return;
    // A new row below takes the current row's end and count; the current row ends at d.
    if (!lastRow || d < cellKm(1, r)) {
        const QSignalBlocker block(StringGrid1);
        StringGrid1->insertRow(r + 1);
        StringGrid1->SetCells(0, r + 1, km(d));
        // The old end and count must be copied down before the lines below overwrite them.
        StringGrid1->SetCells(1, r + 1, StringGrid1->Cells(1, r));
        StringGrid1->SetCells(2, r + 1, StringGrid1->Cells(2, r));
        StringGrid1->SetCells(1, r, km(d));
        StringGrid1->SetCells(2, r, QStringLiteral("1"));
    }
    showRangeCount();
}

// Merges the selected range with the next one and keeps the selected row's count: 0-1 with count 2
// and 1-5 with count 4 become 0-5 with count 2. The last row has no range below to take in, so
// nothing happens there.
void TfrmMakeSectionHor::Delete1Click()
{
    const int r = StringGrid1->Row();
    const int rows = StringGrid1->RowCount();
    if (rows <= 1 || r < 0 || r >= rows - 1)
        return;
    const QSignalBlocker block(StringGrid1);
    StringGrid1->SetCells(1, r, StringGrid1->Cells(1, r + 1));
    StringGrid1->removeRow(r + 1);
    showRangeCount();
}

// Also runs when code changes the list. Text that is no number, such as the empty text of a
// cleared list, leaves the blocks alone.
void TfrmMakeSectionHor::ComboBox2Change()
{
    bool ok = false;
    const int rows = ComboBox2->currentText().toInt(&ok);
    if (ok)
        m_blocks.Resize(*Project->SurEdit->GenerateInfo, rows);
}

// Writing "1" raises cellChanged again; that second call no longer finds "0", so it ends there. An
// empty cell is left as it is and becomes 1 in Button1Click.
void TfrmMakeSectionHor::StringGrid1SetEditText(int row, int col)
{
    if (col == 2 && StringGrid1->Cells(2, row) == QLatin1String("0"))
        StringGrid1->SetCells(2, row, QStringLiteral("1"));
}

void TfrmMakeSectionHor::Button1Click()
{
    ComboBox1->hide();
    TMeshGenerateInfo& info = *Project->SurEdit->GenerateInfo;
    const TRMeshData& sections = *Project->DivideMeshData;
    const int rows = StringGrid1->RowCount();
    // Comes before the loop, which writes to the range arrays by index up to rows - 1.
    info.SetSplitNum(rows);
    for (int r = 0; r < rows; ++r) {
        const std::size_t k = std::size_t(r);
        info.SplitP1[k] = cellKm(0, r);
        info.SplitP2[k] = cellKm(1, r);
        bool ok = false;
        const int n = StringGrid1->Cells(2, r).trimmed().toInt(&ok);
        info.Split[k] = ok ? n : 1;
        // Holds the 1-based number of the section at the range's end, or 0 if no distance matches
        // exactly. With sections at 0, 1 and 2, an end of 2 gives 3.
        info.SplitID[k] = 0;
        for (int s = 0; s < sections.Count(); ++s)
            if (sections.GetItem(s)->Distance == info.SplitP2[k])
                info.SplitID[k] = s + 1;
    }
    SplitFileCounts = info.Split;
    m_blocks.Store(info);
    // The caller's close handler below runs with the new divisions stored and Modified set, but
    // before MeshGenerated is set, the undo snapshot is taken and the dialog closes.
    Project->SurEdit->Modified = true;
    if (OnCloseReturn)
        OnCloseReturn(this);
    Project->SurEdit->MeshGenerated = true;
    // The snapshot is read from info, so it has to follow both the range loop and m_blocks.Store.
    PushSplitUndo(info.Block, info.SplitID, info.Split, info.SplitP1, info.SplitP2,
                  Project->SnapshotIndex, info.BlockNum(), info.SplitNum());
    done(QDialog::Accepted);
}

// Leaves the ranges in the project as they were, but still tells the caller that the dialog is
// closing.
void TfrmMakeSectionHor::Button2Click()
{
    ComboBox1->hide();
    if (OnCloseReturn)
        OnCloseReturn(this);
    done(QDialog::Rejected);
}

// Passes plan edits on only in modes 1 and 2, the section and line selection modes of the plan.
void TfrmMakeSectionHor::sectionEdited(QObject*)
{
    if (!Plan || !RefreshViews)
        return;
    if (Plan->Mode == 1 || Plan->Mode == 2)
        RefreshViews(Plan->Mode);
}
