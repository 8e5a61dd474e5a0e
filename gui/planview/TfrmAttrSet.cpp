/*
 * Sets node attributes in bulk for each reach and block of the grid. FormShow sizes the value
 * tables, samples a start value per reach, block and attribute, and shows one reach and one
 * attribute at a time in StringGrid1. The grid holds only text: PageControl1Changing checks it and
 * stores it in BlockValues before the tab or reach changes and before Button1Click writes to the
 * nodes. m_shownTab and m_shownReach say which slice the grid holds, so they may move only after
 * that store has succeeded.
 */
#include "TfrmAttrSet.h"

#include "LangText.h"
#include "MessageService.h"
#include "NodeAttrValues.h"
#include "StringGrid.h"
#include "TMeshGenerateInfo.h"
#include "TRCalcData.h"
#include "TRMeshData.h"
#include "TRProject.h"
#include "TRSurEdit.h"
#include "TextFile.h"
#include "TfrmSetNumber.h"
#include "TranslateForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>

#include <cmath>
#include <numeric>

namespace {

template <typename T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QString text(const char* key)
{
    return GetLangText(QStringLiteral("AttrSet"), QString::fromLatin1(key));
}

} // namespace

TfrmAttrSet::TfrmAttrSet(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAttrSet"));
    setWindowTitle(QStringLiteral("属性一括設定"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Label1 = named(new QLabel(QStringLiteral("区  間"), this), "Label1");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    PageControl1 = named(new QTabBar(this), "PageControl1");
    PageControl1->setExpanding(false);
    StringGrid1 = named(new StringGrid(this), "StringGrid1");
    StringGrid1->SetFixedRows(0);
    StringGrid1->SetFixedCols(1);
    StringGrid1->SetColCount(2);
    StringGrid1->SetDefaultColWidth(110);
    StringGrid1->SetDefaultRowHeight(19);
    StringGrid1->horizontalHeader()->hide();
    // As a child of the viewport, the box can be placed with the cell rectangle from visualRect
    // without converting coordinates.
    ComboBox2 = named(new QComboBox(StringGrid1->viewport()), "ComboBox2");
    ComboBox2->addItems({QStringLiteral("False"), QStringLiteral("True")});
    ComboBox2->hide();
    CheckBox1 = named(new QCheckBox(QStringLiteral("一括設定の対象にする。"), this), "CheckBox1");
    Button1 = named(new QPushButton(QStringLiteral("実行"), this), "Button1");
    Button1->setDefault(true);
    Button2 = named(new QPushButton(QStringLiteral("キャンセル"), this), "Button2");
    Button3 = named(new QPushButton(QStringLiteral("リセット"), this), "Button3");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(ComboBox1, 0, 1, 1, 2);
    grid->addWidget(PageControl1, 1, 0, 1, 3);
    grid->addWidget(StringGrid1, 2, 0, 1, 3);
    grid->addWidget(CheckBox1, 3, 0, 1, 3);
    grid->addWidget(Button1, 4, 0);
    grid->addWidget(Button2, 4, 1);
    grid->addWidget(Button3, 4, 2);
    resize(380, 280);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TfrmAttrSet::ComboBox1Change);
    connect(PageControl1, &QTabBar::currentChanged, this, &TfrmAttrSet::tabChanged);
    connect(StringGrid1, &StringGrid::selectCell, this, &TfrmAttrSet::StringGrid1SelectCell);
    connect(StringGrid1, &StringGrid::keyPressed, this, &TfrmAttrSet::StringGrid1KeyPress);
    connect(ComboBox2, &QComboBox::activated, this, &TfrmAttrSet::ComboBox2Click);
    // clicked is not sent by setChecked, so fill can show a stored tick without writing it back.
    connect(CheckBox1, &QCheckBox::clicked, this, &TfrmAttrSet::CheckBox1Click);
    connect(Button1, &QPushButton::clicked, this, &TfrmAttrSet::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmAttrSet::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TfrmAttrSet::Button3Click);
    ComboBox2->installEventFilter(this);
}

bool TfrmAttrSet::eventFilter(QObject* watched, QEvent* event)
{
    // Opening the drop-down list takes the focus with PopupFocusReason, and the box must stay
    // while the user chooses. Any other loss of focus hides it; the event still goes on to the
    // base class.
    if (watched == ComboBox2 && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        ComboBox2Exit();
    return QDialog::eventFilter(watched, event);
}

// Maps a tab to its attribute number, or to -1 when there is no such tab. The two differ once an
// attribute without a caption is passed over: with captions at 0, 1 and 3, tab 2 stands for
// attribute 3.
int TfrmAttrSet::TabAttr(int tab) const
{
    return tab >= 0 && tab < int(m_tabAttr.size()) ? m_tabAttr[std::size_t(tab)] : -1;
}

bool TfrmAttrSet::realTab() const
{
    return AttrIsReal(*Project->CalcData, TabAttr(m_shownTab));
}

// Builds everything afresh from the project, so entries of an earlier showing are lost. The rows
// of each reach are counted before the start values are sampled, because the sampling uses the
// counts.
void TfrmAttrSet::FormShow()
{
    const TMeshGenerateInfo& info = *Project->SurEdit->GenerateInfo;
    const TRCalcData& grid = *Project->CalcData;
    const int reaches = info.SplitNum(), blocks = info.BlockNum();
    const int defs = int(grid.AttrDefs.size());
    // The grid's columns follow the widths the grid was generated with.
    m_blocks = int(Project->SavedBlock.size()) == blocks ? Project->SavedBlock : info.Block;
    StringGrid1->SetRowCount(blocks);
    BlockValues.assign(std::size_t(reaches),
                       std::vector<std::vector<double>>(std::size_t(blocks),
                                                        std::vector<double>(std::size_t(defs))));
    StartValues = BlockValues;
    TargetFlags.assign(std::size_t(defs), false);
    // Makes the first PageControl1Change fill the cells without checking them for blank rows.
    GridFilled = false;
    {
        // Unblocked, removing tabs would run tabChanged and store old grid text in the new tables.
        const QSignalBlocker block(PageControl1);
        while (PageControl1->count() > 0)
            PageControl1->removeTab(0);
        m_tabAttr.clear();
        for (int k = 0; k < defs; ++k) {
            const QString& caption = grid.AttrDefs[std::size_t(k)].Caption;
            if (caption.isEmpty())
                continue;
            const QString name =
                k < 3 ? GetLangText(QStringLiteral("CalcdataTable"),
                                    QStringLiteral("str%1").arg(k + 1))
                      : QString();
            const int t = PageControl1->addTab(name.isEmpty() ? caption : name);
            PageControl1->setTabData(t, QStringLiteral("TabSheet%1").arg(k));
            m_tabAttr.push_back(k);
        }
        PageControl1->setCurrentIndex(0);
        m_shownTab = 0;
    }
    {
        const QSignalBlocker block(ComboBox1);
        ComboBox1->clear();
        const QString select = ReadLanguageSelect().trimmed();
        const QString tilde = select == QLatin1String("1")   ? QStringLiteral("~")
                              : select == QLatin1String("0") ? QStringLiteral("～")
                                                             : QString();
        // A language setting other than 0 or 1 leaves the reach list empty; the grid then stays on
        // reach 0.
        if (!tilde.isEmpty())
            for (int p = 0; p < reaches; ++p)
                ComboBox1->addItem(QString::number(info.SplitP1[std::size_t(p)]) + "Km" + tilde +
                                   QString::number(info.SplitP2[std::size_t(p)]) + "Km");
        ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    }
    m_shownReach = 0;
    countReachRows();
    sampleStartValues();
    PageControl1Change();
    TranslateForm(QStringLiteral("frmAttrSet"));
}

// A row opens the next reach when it lies at the reach's end; rows past the last reach's end
// belong to none.
void TfrmAttrSet::countReachRows()
{
    const TMeshGenerateInfo& info = *Project->SurEdit->GenerateInfo;
    ReachRows.assign(std::size_t(info.SplitNum()), 0);
    const QString work = Project->WorkDir.isEmpty() ? Project->ProgramDir : Project->WorkDir;
    const QString path = work + QStringLiteral("calcdata.csv");
    QStringList lines;
    if (!readTextLines(path, lines)) {
        ShowError(text("str4") + QLatin1Char('\n') + path);
        return;
    }
    std::size_t p = 0;
    for (const QString& line : lines) {
        const QString first = line.section(QLatin1Char(','), 0, 0).trimmed();
        if (first.isEmpty())
            continue;
        if (p >= ReachRows.size())
            break;
        const double x = first.toDouble();
        // With reach ends 1.0 and 2.0 and rows at 0, 0.5, 1.0, 1.5 and 2.0, the row at 1.0 already
        // counts for the second reach and the row at 2.0 for none, giving 2 and 2. One row moves
        // on by one reach at most.
        if (info.SplitP2[p] - x <= 0.001)
            ++p;
        if (p < ReachRows.size())
            ++ReachRows[p];
    }
}

// Takes one node per reach and block as the sample for the whole area. Node numbers are worked out
// from the last reach back, so a reach's first number depends on its own rows and those of all
// later reaches. With block widths 4 and 6 a row has 11 nodes; with 3 and 2 rows the first reach
// starts at 11 * 5 - 1 = 54 and its second block at 54 - 4 = 50, while the second reach starts at
// 11 * 2 - 1 = 21.
void TfrmAttrSet::sampleStartValues()
{
    const TRCalcData& grid = *Project->CalcData;
    const int width = std::accumulate(m_blocks.begin(), m_blocks.end(), 0) + 1;
    for (std::size_t r = 0; r < BlockValues.size(); ++r) {
        const int rows = std::accumulate(ReachRows.begin() + std::ptrdiff_t(r), ReachRows.end(), 0);
        int n = width * rows - 1;
        for (std::size_t b = 0; b < BlockValues[r].size(); ++b) {
            for (std::size_t k = 0; k < BlockValues[r][b].size(); ++k) {
                const double v = NodeAttrValue(grid, n, int(k));
                BlockValues[r][b][k] = StartValues[r][b][k] = v;
            }
            n -= b < m_blocks.size() ? m_blocks[b] : 0;
        }
    }
}

// Gives the first row with a blank value, or -1; callers use it to hold the user there until it is
// filled in.
int TfrmAttrSet::firstEmptyRow() const
{
    for (int r = 0; r < StringGrid1->RowCount(); ++r)
        if (StringGrid1->Cells(1, r).trimmed().isEmpty())
            return r;
    return -1;
}

void TfrmAttrSet::selectRow(int row)
{
    StringGrid1->SetCurrentCell(1, row);
    StringGrid1->SetSelection(0, row, 1, row);
}

// Shows one reach and one attribute of the given table without changing the table. The grid's
// signals stay blocked to the end, so selecting the row does not open ComboBox2 through
// StringGrid1SelectCell.
void TfrmAttrSet::fill(const Values& source)
{
    const int k = TabAttr(m_shownTab);
    const bool real = realTab();
    const int flags = Project->MeshData->MinFlagCount;
    const int blocks = StringGrid1->RowCount();
    const QSignalBlocker block(StringGrid1);
    for (int b = 0; b < blocks; ++b) {
        // A single block spans 1 to MinFlagCount; otherwise the first row reads 1 - 2 and the
        // second 2 - 3.
        const QString bounds = blocks == 1 ? QStringLiteral(" 1 - %1").arg(flags)
                                           : QStringLiteral(" %1 - %2").arg(b + 1).arg(b + 2);
        StringGrid1->SetCells(0, b, text("str3") + bounds);
        double v = 0;
        if (std::size_t(m_shownReach) < source.size() && std::size_t(b) < source[0].size() &&
            k >= 0)
            v = source[std::size_t(m_shownReach)][std::size_t(b)][std::size_t(k)];
        // A flag shows True for every value other than 0.
        StringGrid1->SetCells(1, b, real        ? QString::number(v, 'g', 15)
                                    : std::trunc(v) != 0 ? QStringLiteral("True")
                                                         : QStringLiteral("False"));
    }
    StringGrid1->setEditTriggers(real ? QAbstractItemView::DoubleClicked |
                                            QAbstractItemView::AnyKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
    ComboBox2->hide();
    if (blocks > 0)
        selectRow(std::max(StringGrid1->Row(), 0));
    CheckBox1->setChecked(k >= 0 && TargetFlags[std::size_t(k)]);
}

void TfrmAttrSet::PageControl1Change()
{
    // After the first fill, a blank row gets the selection and stops the refill.
    if (GridFilled) {
        const int empty = firstEmptyRow();
        if (empty >= 0) {
            selectRow(empty);
            return;
        }
    }
    GridFilled = true;
    fill(BlockValues);
}

// Checks the grid and stores it under the tab and reach still shown; on false nothing was stored
// and the caller must stay where it is. Values are gathered first and written together, so one bad
// number can't leave a reach half updated.
bool TfrmAttrSet::PageControl1Changing()
{
    const int empty = firstEmptyRow();
    if (empty >= 0) {
        selectRow(empty);
        return false;
    }
    const int k = TabAttr(m_shownTab);
    if (k < 0 || std::size_t(m_shownReach) >= BlockValues.size())
        return true;
    const bool real = realTab();
    auto& reach = BlockValues[std::size_t(m_shownReach)];
    std::vector<double> values(reach.size());
    for (std::size_t b = 0; b < reach.size(); ++b) {
        const QString cell = StringGrid1->Cells(1, int(b)).trimmed();
        if (!real) {
            // A flag stored as 2 is shown as True and so comes back as 1.
            values[b] = cell == QLatin1String("False") ? 0 : 1;
            continue;
        }
        bool ok = false;
        values[b] = cell.toDouble(&ok);
        if (!ok) {
            ShowError(GetLangText(QStringLiteral("SetNumber"), QStringLiteral("str1")).arg(cell));
            selectRow(int(b));
            return false;
        }
    }
    for (std::size_t b = 0; b < reach.size(); ++b)
        reach[b][std::size_t(k)] = values[b];
    return true;
}

void TfrmAttrSet::tabChanged(int tab)
{
    // The tab bar has already moved when currentChanged arrives, so a refusal has to put the old
    // tab back, with signals blocked to keep this method from running again.
    if (!PageControl1Changing()) {
        const QSignalBlocker block(PageControl1);
        PageControl1->setCurrentIndex(m_shownTab);
        return;
    }
    m_shownTab = tab;
    PageControl1Change();
}

void TfrmAttrSet::ComboBox1Change()
{
    const int reach = ComboBox1->currentIndex();
    if (reach < 0)
        return;
    if (!PageControl1Changing()) {
        const QSignalBlocker block(ComboBox1);
        ComboBox1->setCurrentIndex(m_shownReach);
        return;
    }
    m_shownReach = reach;
    PageControl1Change();
}

void TfrmAttrSet::StringGrid1SelectCell(int col, int row, bool* canSelect)
{
    // While a row is blank, the first such row is the only one that can be selected.
    const int empty = firstEmptyRow();
    if (empty >= 0 && empty != row) {
        *canSelect = false;
        return;
    }
    if (realTab() || col != 1) {
        ComboBox2->hide();
        return;
    }
    {
        const QSignalBlocker block(ComboBox2);
        ComboBox2->setCurrentIndex(ComboBox2->findText(StringGrid1->Cells(1, row)));
    }
    const QRect cell = StringGrid1->visualRect(StringGrid1->model()->index(row, 1));
    ComboBox2->setGeometry(cell.left(), cell.top(), std::max(cell.width(), 113), 20);
    ComboBox2->show();
    ComboBox2->raise();
    ComboBox2->setFocus();
}

void TfrmAttrSet::StringGrid1KeyPress(QChar* key)
{
    const QString cell = StringGrid1->Cells(StringGrid1->Col(), StringGrid1->Row());
    if (*key == QChar('\r')) {
        *key = QChar();
        const int empty = firstEmptyRow();
        if (empty >= 0)
            selectRow(empty);
        return;
    }
    // A point is dropped when the cell is empty or already has one, as in 0.03; for 12 it is left
    // to NumberKey.
    if (*key == QChar('.') && (cell.isEmpty() || cell.contains(QLatin1Char('.'))))
        *key = QChar();
    else if (!TfrmSetNumber::NumberKey(*key))
        *key = QChar();
}

void TfrmAttrSet::ComboBox2Click(int index)
{
    // Changes the cell text only; BlockValues follows when PageControl1Changing next runs.
    if (index >= 0)
        StringGrid1->SetCells(1, StringGrid1->Row(), ComboBox2->itemText(index));
}

void TfrmAttrSet::ComboBox2Exit()
{
    ComboBox2->hide();
}

void TfrmAttrSet::CheckBox1Click()
{
    const int k = TabAttr(m_shownTab);
    if (k >= 0)
        TargetFlags[std::size_t(k)] = CheckBox1->isChecked();
}

void TfrmAttrSet::Button3Click()
{
    // Refills only the cells in view; other tabs and reaches keep their stored values, and the
    // ticks stay.
    fill(StartValues);
}

// Every node takes the values of its reach and block: the last reach and the last block whose
// bounds hold it win, so nodes on a reach end or a block border belong to the later one.
void TfrmAttrSet::Button1Click()
{
    const int empty = firstEmptyRow();
    if (empty >= 0) {
        selectRow(empty);
        return;
    }
    if (!PageControl1Changing())
        return;
    if (std::find(TargetFlags.begin(), TargetFlags.end(), true) == TargetFlags.end()) {
        MessageService::instance().message(text("str1") + QLatin1Char('\n') + text("str2"),
                                           QString(), MsgType::Warning, MsgButtons::Ok);
        return;
    }
    const int shown = std::max(ComboBox1->currentIndex(), 0);
    for (std::size_t k = 0; k < TargetFlags.size(); ++k) {
        if (!TargetFlags[k])
            continue;
        // A tick spreads the shown reach's values to every reach. Attributes without one keep
        // separate values per reach, and the node loop below writes those too.
        for (auto& reach : BlockValues)
            for (std::size_t b = 0; b < reach.size(); ++b)
                reach[b][k] = BlockValues[std::size_t(shown)][b][k];
    }
    Project->SaveSplitState();
    TRCalcData& grid = *Project->CalcData;
    // Kept to put all nodes back if an undo step fails below.
    const std::vector<TRCalcDataUnit> before = grid.Nodes;
    const auto& ids = Project->SavedSplitID;
    const auto& widths = Project->SavedBlock;
    for (TRCalcDataUnit& node : grid.Nodes) {
        // Counts rows and columns from the high end of the indices: with NI 6 a node at I 3 gets m
        // = 4, and J equal to NJ gives c = 0.
        const int m = grid.NI - node.I + 1, c = grid.NJ - node.J;
        std::size_t d = 0, b = 0;
        int prev = 0;
        for (std::size_t e = 0; e < ids.size(); ++e) {
            // ids holds running row ends: with 3 and 5, m = 3 fits both 0 to 3 and 3 to 5, and the
            // later match gives d = 1.
            if (prev <= m && m <= ids[e])
                d = e;
            prev = ids[e];
        }
        prev = 0;
        for (std::size_t e = 0; e < widths.size(); ++e) {
            // widths holds sizes, so the lower bound is summed up: 4 and 6 give 0 to 4 and 4 to
            // 10, and c = 4 ends with b = 1.
            if (prev <= c && c <= prev + widths[e])
                b = e;
            prev += widths[e];
        }
        // Nodes whose reach or block lies outside the tables sized in FormShow keep their values.
        if (d >= BlockValues.size() || b >= BlockValues[d].size())
            continue;
        for (std::size_t k = 0; k < BlockValues[d][b].size(); ++k)
            SetNodeAttrValue(grid, node.Index, int(k), BlockValues[d][b][k]);
    }
    for (std::size_t k = 0; k < grid.AttrDefs.size(); ++k) {
        // Pushed once per attribute after all nodes have their new values; a failure leaves the
        // dialog open.
        if (!SetNumber->PushAttrUndo(int(k))) {
            // Not written: the grid keeps the file's values and nothing more is pushed.
            grid.Nodes = before;
            return;
        }
    }
    done(QDialog::Accepted);
}

void TfrmAttrSet::Button2Click()
{
    done(QDialog::Rejected);
}
