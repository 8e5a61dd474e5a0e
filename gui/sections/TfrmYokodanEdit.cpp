/*
 * Edits one cross-section at a time, as a chart and as a grid in which column k is point k - 1.
 * FormShow loads copies of the sections, picks the current one and its references, and fills both
 * views. Typing goes through CommitColumn and CommitPoint, dragging through DragPoints,
 * RunImgPtToCsvPt and CommitDrag; both paths end in RunEdited, which regenerates the project's
 * grid and redraws through callbacks. Chart.Current(), the pixel positions in Chart.SectionPts and
 * the project's m_section describe the same points and must change together.
 */
#include "TfrmYokodanEdit.h"

#include "DrawMeshFields.h"
#include "ImageSurface.h"
#include "LangText.h"
#include "MessageService.h"
#include "StringGrid.h"
#include "TRCalcData.h"
#include "TRMeshData.h"
#include "TRProject.h"
#include "TranslateForm.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QHideEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

constexpr int FormWidth = 760;
constexpr int FormClientHeight = 551;
// Bound for the lateral of the first and last point, on the side where SetPnt has no neighbour to
// compare with.
constexpr double LateralLimit = 9999999;
// Section distances of the working file and the project that differ by no more than this count as
// equal.
constexpr double ChangeTolerance = 1e-5;
constexpr int ClickBox = 3;     // [px] a release this close to the press is a click
constexpr int GrabDistance = 3; // [px] a selected point this close to the pointer is grabbed

// Serves both the grid's text and the rounding of stored values: 1.23456 becomes 1.2346.
QString Fixed4(double v)
{
    return QString::number(v, 'f', 4);
}

// A picture of a line in the colour of the section that its list chooses.
QImage LinePicture(const QColor& colour)
{
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(colour, 2));
    p.drawLine(2, 8, 21, 8);
    return image;
}

QLabel* NewLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QComboBox* NewList(const char* name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMinimumWidth(90);
    return box;
}

ImageSurface* NewTitlePicture(const char* name, const QColor& colour, QWidget* parent)
{
    auto* image = new ImageSurface(parent);
    image->setObjectName(QString::fromLatin1(name));
    image->setImage(LinePicture(colour));
    image->setFixedSize(24, 16);
    return image;
}

}  // namespace

TfrmYokodanEdit::TfrmYokodanEdit(QWidget* parent)
    : TfrmYokodanEdit(QStringLiteral("frmYokodanEdit"), TSectionChartParams::YokodanEdit(),
                      QStringLiteral("YokodanEdit"), false, true, parent)
{
}

TfrmYokodanEdit::TfrmYokodanEdit(const QString& formName, const TSectionChartParams& params,
                                 const QString& textSection, bool viewOnly, bool withFlags,
                                 QWidget* parent)
    : TSectionChartWindow(formName, params, parent), m_viewOnly(viewOnly),
      m_textSection(textSection)
{
    setWindowTitle(QStringLiteral("横断データ編集"));
    resize(FormWidth, FormClientHeight);

    Label3 = NewLabel("Label3", QStringLiteral("横断"), Panel1);
    Label1 = NewLabel("Label1", QStringLiteral("参考断面1"), Panel1);
    Label2 = NewLabel("Label2", QStringLiteral("参考断面2"), Panel1);
    Label4 = NewLabel("Label4", QStringLiteral(" km"), Panel1);
    Label5 = NewLabel("Label5", QStringLiteral(" km"), Panel1);
    Label6 = NewLabel("Label6", QStringLiteral(" km"), Panel1);
    ComboBox1 = NewList("ComboBox1", Panel1);
    ComboBox2 = NewList("ComboBox2", Panel1);
    ComboBox3 = NewList("ComboBox3", Panel1);
    // The pictures take their colours from the chart's parameters, so each list shows the colour
    // of the line it controls.
    Image12 = NewTitlePicture("Image12", Chart.Params().LineColour, Panel1);
    Image13 = NewTitlePicture("Image13", Chart.Params().Ref1Colour, Panel1);
    Image14 = NewTitlePicture("Image14", Chart.Params().Ref2Colour, Panel1);
    auto* lists = new QVBoxLayout(Panel1);
    lists->setContentsMargins(6, 6, 6, 6);
    const std::array<std::array<QWidget*, 4>, 3> rows{{{Image12, Label3, ComboBox1, Label4},
                                                       {Image13, Label1, ComboBox2, Label5},
                                                       {Image14, Label2, ComboBox3, Label6}}};
    for (const auto& row : rows) {
        auto* title = new QHBoxLayout;
        title->addWidget(row[0]);
        title->addWidget(row[1], 1);
        auto* choice = new QHBoxLayout;
        choice->addWidget(row[2], 1);
        choice->addWidget(row[3]);
        lists->addLayout(title);
        lists->addLayout(choice);
        lists->addSpacing(10);
    }
    lists->addStretch(1);

    ToolBar1->addSeparator();
    ToolButton11 = AddToolButton("ToolButton11", QStringLiteral("旗"),
                                 QStringLiteral("ブロック分割点編集"), true);
    // Kept now because back() returns another action once more buttons follow. A toolbar hides a
    // widget through its action, so hiding the button itself would not do.
    QAction* flagTool = ToolBar1->actions().back();
    ToolButton13 = AddToolButton("ToolButton13", QStringLiteral("↶"),
                                 QStringLiteral("元に戻す"), false);
    ToolButton15 = AddToolButton("ToolButton15", QStringLiteral("↷"),
                                 QStringLiteral("やり直し"), false);
    ToolButton17 = AddToolButton("ToolButton17", QStringLiteral("計算"),
                                 QStringLiteral("計算断面"), true);
    ToolBar1->actions().back()->setVisible(false);   // the form holds it hidden

    // Cleared before the optional creation, so that a form without flags holds null pointers.
    FlagMarkers.fill(nullptr);
    Image11 = nullptr;
    if (withFlags)
        CreateFlagMarkers();
    else
        flagTool->setVisible(false);
    // A viewer's lists stay enabled for choosing sections; the colour of an inactive caption and
    // the locked grid show that nothing can be edited.
    if (viewOnly) {
        StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
        for (QWidget* w : {static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(ComboBox2),
                           static_cast<QWidget*>(ComboBox3),
                           static_cast<QWidget*>(StringGrid1)}) {
            QPalette palette = w->palette();
            palette.setColor(QPalette::Base, TSectionChartParams::GradientInactiveCaption());
            palette.setColor(QPalette::Button, TSectionChartParams::GradientInactiveCaption());
            w->setPalette(palette);
        }
    }

    // The activated signal reports a user's choice, not setCurrentIndex, so the code can move the
    // lists without starting these handlers.
    connect(ComboBox1, &QComboBox::activated, this, &TfrmYokodanEdit::ComboBox1Select);
    connect(ComboBox2, &QComboBox::activated, this, &TfrmYokodanEdit::ComboBox2Select);
    connect(ComboBox3, &QComboBox::activated, this, &TfrmYokodanEdit::ComboBox3Select);
    connect(ToolButton11, &QToolButton::clicked, this, &TfrmYokodanEdit::ToolButton11Click);
    connect(ToolButton13, &QToolButton::clicked, this, &TfrmYokodanEdit::ToolButton13Click);
    connect(ToolButton15, &QToolButton::clicked, this, &TfrmYokodanEdit::ToolButton15Click);
    connect(ToolButton17, &QToolButton::clicked, this, &TfrmYokodanEdit::ToolButton17Click);
    connect(StringGrid1, &StringGrid::keyPressed, this, &TfrmYokodanEdit::StringGrid1KeyPress);
    connect(StringGrid1, &StringGrid::keyReleased, this, [this](int) { StringGrid1KeyUp(); });
    connect(StringGrid1, &StringGrid::selectCell, this, &TfrmYokodanEdit::StringGrid1SelectCell);
    connect(StringGrid1, &StringGrid::clicked, this, &TfrmYokodanEdit::StringGrid1Click);
    UndoList.ButtonsChanged = [this] { SyncUndoButtons(); };

    // Last, because it resets the state of tool buttons that have to exist by then.
    FormCreate();
}

TfrmYokodanEdit::~TfrmYokodanEdit() = default;

QString TfrmYokodanEdit::Text(const char* key) const
{
    return GetLangText(m_textSection, QString::fromLatin1(key));
}

void TfrmYokodanEdit::FormCreate()
{
    // Replacing the whole undo object drops its callback too, so ButtonsChanged has to be set
    // again before the buttons can follow it.
    UndoList = TSectionUndo{};
    UndoList.ButtonsChanged = [this] { SyncUndoButtons(); };
    UndoList.BaseSnapshotPending = true;
    for (QToolButton* b : {ToolButton1, ToolButton3, ToolButton5, ToolButton7, ToolButton9,
                           ToolButton11, ToolButton17})
        b->setChecked(false);
    SyncUndoButtons();
}

void TfrmYokodanEdit::SyncUndoButtons()
{
    ToolButton13->setEnabled(UndoList.UndoEnabled);
    ToolButton15->setEnabled(UndoList.RedoEnabled);
}

void TfrmYokodanEdit::showEvent(QShowEvent* event)
{
    TSectionChartWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmYokodanEdit::closeEvent(QCloseEvent* event)
{
    // The accepted close also hides the window, so hideEvent repeats part of this work: restarting
    // the timer, clearing the open mark and enabling the unit box must bear being done twice.
    FormClose();
    event->accept();
}

// However the window leaves the screen (closed, hidden by a caller), the main window's lock
// and unit box follow; a minimised window is still open.
void TfrmYokodanEdit::hideEvent(QHideEvent* event)
{
    TSectionChartWindow::hideEvent(event);
    // Qt leaves isVisible true when the window system minimises the window; after a hide by the
    // program it is false here.
    if (isVisible())
        return;
    DrawMeshFields().SectionWindowOpen = false;
    if (TimerX)
        TimerX->start();
    if (UnitBox)
        UnitBox->setEnabled(true);
}

// The working file stands for the project's sections only when it matches them one for one;
// after a refined regeneration it holds one section per grid row instead.
void TfrmYokodanEdit::LoadFromFile(const QString& path)
{
    // FormShow passes an empty path when there is no project; the chart's sections are then left
    // as they are.
    if (path.isEmpty())
        return;
    // Copied first, so that each return below leaves the chart with the project's own sections.
    CopyProjectSections();
    if (!QFileInfo(path).isFile()) {
        ShowError(Text(m_loadKeys.Missing) + "\n" + path, Text(m_loadKeys.Caption));
        return;
    }
    TRMeshData file;
    file.NoErrorLog = true;
    if (!file.LoadFromCsv(path)) {
        ShowError(Text(m_loadKeys.Unreadable1) + "\n" + Text(m_loadKeys.Unreadable2) + "\n" +
                      path,
                  Text(m_loadKeys.Caption));
        return;
    }
    const TRMeshData* sections = Project ? Project->MeshData.get() : nullptr;
    if (!sections || file.Count() != sections->Count())
        return;
    for (int s = 0; s < file.Count(); ++s) {
        const TRMeshDataItem& a = *file.GetItem(s);
        const TRMeshDataItem& b = *sections->GetItem(s);
        // The whole file is compared before any value is taken, so one differing section rejects
        // all of it. Equal point counts are also what keeps the indices of the copy loop below
        // within the chart's arrays.
        if (std::fabs(a.Distance - b.Distance) > ChangeTolerance ||
            a.PointCount() != b.PointCount())
            return;
    }
    for (int s = 0; s < file.Count(); ++s) {
        // The file's values go into the chart's copies; the project's own sections are not touched
        // by loading.
        TChartSection& target = Chart.Sections[std::size_t(s)];
        const TRMeshDataItem& source = *file.GetItem(s);
        for (int i = 0; i < source.PointCount(); ++i) {
            const TRMeshDataPoint& p = source.Points[std::size_t(i)];
            target.Points[std::size_t(i)] = {p.Lateral, p.Elevation};
            target.Flags[std::size_t(i)] = p.Flag;
        }
    }
}

// Makes value copies with Points and Flags in step, one flag per point. Because they are copies, a
// later edit has to be written to the project separately, which WritePointToProject does.
void TfrmYokodanEdit::CopyProjectSections()
{
    Chart.Sections.clear();
    if (!Project)
        return;
    for (int s = 0; s < Project->MeshData->Count(); ++s) {
        const TRMeshDataItem& source = *Project->MeshData->GetItem(s);
        TChartSection section;
        section.Distance = source.Distance;
        for (const TRMeshDataPoint& p : source.Points) {
            section.Points.push_back({p.Lateral, p.Elevation});
            section.Flags.push_back(p.Flag);
        }
        Chart.Sections.push_back(std::move(section));
    }
}

void TfrmYokodanEdit::FillSectionLists()
{
    const QString none = Text("str1");
    // Clearing and refilling moves the lists' current items; the blockers keep that quiet until
    // ChooseCurrentSection and ShowReferences set the real choices.
    const QSignalBlocker b1(ComboBox1), b2(ComboBox2), b3(ComboBox3);
    ComboBox1->clear();
    ComboBox2->clear();
    ComboBox3->clear();
    ComboBox2->addItem(none);
    ComboBox3->addItem(none);
    const QString unit = m_unitIsMetre ? QStringLiteral("m") : QStringLiteral("km");
    for (QLabel* label : {Label4, Label5, Label6})
        label->setText(unit);
    for (const TChartSection& s : Chart.Sections) {
        // In metres a section at 1.2 km is listed as 1200.
        const QString text = QString::number(m_unitIsMetre ? s.Distance * 1000 : s.Distance, 'g',
                                             15);
        ComboBox1->addItem(text);
        ComboBox2->addItem(text);
        ComboBox3->addItem(text);
    }
}

// Runs on each show by the program and again from ComboBox1Select. Loaded separates the file load
// of the first run from the refresh of later ones, until closing clears it. The order matters:
// sections, then the current index, then all that is taken from that index.
void TfrmYokodanEdit::FormShow()
{
    DrawMeshFields().SectionWindowOpen = true;
    if (!Loaded) {
        resize(FormWidth, FormClientHeight);
        LoadFromFile(Project ? Project->ProgramDir + QStringLiteral("Surface.csv") : QString());
        Loaded = true;
        // Set before FillSectionLists, which writes distances and unit labels by it.
        m_unitIsMetre = m_usesUnitBox && Project && Project->DistanceUnit == 1;
        SectionsShown(true);
        FillSectionLists();
        if (TimerX)
            TimerX->start();
        if (UnitBox && m_usesUnitBox)
            UnitBox->setEnabled(false);
        // Filling ComboBox1 can make its first item current, which is no choice of the user. As -1
        // is no 1-based section number, ChooseCurrentSection then takes the project's section
        // instead.
        LastPlanSection = -1;
    } else {
        SectionsShown(false);
    }
    ChooseCurrentSection();
    InitViewSize();
    // Points at the project's own section, not at a copy, so edits made through it change the
    // project. It is null when there is no project or no current section.
    m_section = Project && Chart.HasCurrent() ? Project->MeshData->GetItem(Chart.CurIndex)
                                              : nullptr;
    ShowReferences();
    Chart.ZoomStepX = Chart.ZoomStepY = 1.0;
    // Pending layout changes are applied now, so that Panel4 has its final width when MaxMin
    // receives it.
    if (layout())
        layout()->activate();
    Chart.MaxMin(Panel4->width());
    ToolButton11ClickOff();
    ViewStrGrid();
    // Set after the grid is filled, so that filling it commits nothing on a first show. For a
    // viewer it stays off.
    CommitOnCellChange = !m_viewOnly;
    // Needs m_section and the current index, and comes before DrawL so that the computed line
    // belongs to the section drawn.
    GetCalcData();
    DrawL();
    TranslateForm(objectName());
}

// The plan's current section, while it changes; the window's own choice otherwise. A number
// outside the sections shows the first one.
void TfrmYokodanEdit::ChooseCurrentSection()
{
    const int count = int(Chart.Sections.size());
    const int n = Project ? Project->SurEdit->CurSection : 0;
    // A choice in ComboBox1 holds while the project's number stays the same. With LastPlanSection
    // 2, project section 2 and list index 4, index 4 is kept; once the project moves to 3,
    // ChartIndexOfSection(3) decides and 3 is remembered.
    if (n == LastPlanSection && ComboBox1->currentIndex() >= 0) {
        Chart.CurIndex = ComboBox1->currentIndex();
    } else {
        LastPlanSection = n;
        const int index = ChartIndexOfSection(n);
        Chart.CurIndex = index >= 0 && index < count ? index : 0;
    }
    // Without sections index 0 would name a section that does not exist; -1 also leaves the list
    // without a choice.
    if (count == 0)
        Chart.CurIndex = -1;
    const QSignalBlocker blocker(ComboBox1);
    ComboBox1->setCurrentIndex(Chart.CurIndex);
}

// Item 0 of both lists is "none", item k + 1 section k: the previous and the next section.
void TfrmYokodanEdit::ShowReferences()
{
    const int count = int(Chart.Sections.size());
    const int cur = Chart.CurIndex;
    // Of five sections, current index 0 has no previous one and index 4 no next one; the reference
    // is then -1, which selects item 0.
    Chart.RefIndex1 = cur >= 1 ? cur - 1 : -1;
    Chart.RefIndex2 = cur >= 0 && cur + 1 < count ? cur + 1 : -1;
    const QSignalBlocker b2(ComboBox2), b3(ComboBox3);
    ComboBox2->setCurrentIndex(Chart.RefIndex1 + 1);
    ComboBox3->setCurrentIndex(Chart.RefIndex2 + 1);
}

void TfrmYokodanEdit::FormClose()
{
    if (m_viewOnly) {
        // A viewer changed nothing: nothing to regenerate and no unit box to give back.
        Loaded = false;
        if (TimerX)
            TimerX->start();
        DrawMeshFields().SectionWindowOpen = false;
        return;
    }
    // The grid is regenerated on each close of an editor, whether or not a point was changed;
    // without a project RunMain does nothing.
    RunMain();
    UndoList.BaseSnapshotPending = true;
    // Makes the next show read the working file and fill the lists afresh.
    Loaded = false;
    if (TimerX)
        TimerX->start();
    DrawMeshFields().SectionWindowOpen = false;
    if (UnitBox)
        UnitBox->setEnabled(true);
    StringGrid1->SetCurrentCell(1, 1);
}

// Makes the chart's section the project's current one for the length of the call, then puts the
// old number back, so that the project's own choice survives. The call must finish its work before
// it returns. Without a project it is not run at all.
void TfrmYokodanEdit::WithCurSection(const std::function<void()>& call)
{
    if (!Project)
        return;
    const int saved = Project->SurEdit->CurSection;
    Project->SurEdit->CurSection = SectionNumberOf(Chart.CurIndex);
    call();
    Project->SurEdit->CurSection = saved;
}

void TfrmYokodanEdit::ComboBox1Select()
{
    // Off during the change of section, so that a cell change while the grid is refilled cannot
    // write the old column's text into the new section. FormShow turns it on again for an editor.
    CommitOnCellChange = false;
    FormShow();
    ToolButton11ClickOff();
    ToolButton17ClickOff();
    Chart.ZoomStepX = Chart.ZoomStepY = 1.0;
    ViewStrGrid();
    DrawL();
    WithCurSection([this] {
        // A viewer takes the second branch even while block flags are shown, and leaves the undo
        // state alone.
        if (DrawMeshFields().ShowBlockFlags && !m_viewOnly) {
            if (ViewFlag)
                ViewFlag();
        } else {
            if (HighlightSection)
                HighlightSection(-1);
            if (!m_viewOnly)
                UndoList.BaseSnapshotPending = true;
        }
    });
}

void TfrmYokodanEdit::ComboBox2Select()
{
    ToolButton17ClickOff();
    // Item 0 gives -1, no reference; item 3 gives section index 2.
    Chart.RefIndex1 = ComboBox2->currentIndex() - 1;
    DrawL();
}

void TfrmYokodanEdit::ComboBox3Select()
{
    ToolButton17ClickOff();
    Chart.RefIndex2 = ComboBox3->currentIndex() - 1;
    DrawL();
}

void TfrmYokodanEdit::ViewStrGrid()
{
    const int count = Chart.HasCurrent() ? int(Chart.Current().Points.size()) : 0;
    StringGrid1->SetColCount(1 + count);
    // Cleared after the column count is set, so that a shorter section, or one without flags,
    // shows nothing of the section before it.
    for (int c = 0; c < StringGrid1->ColCount(); ++c)
        for (int r = 0; r < StringGrid1->RowCount(); ++r)
            StringGrid1->SetCells(c, r, QString());
    const QString unit = m_unitIsMetre ? QStringLiteral(" m") : QStringLiteral(" km");
    // Read from ComboBox1, so the list must stand on the current section before this method runs.
    StringGrid1->SetCells(0, 0, ComboBox1->currentText().trimmed() + unit);
    StringGrid1->SetCells(0, 1, Text("str2") + m_headerUnit);
    StringGrid1->SetCells(0, 2, Text("str3") + m_headerUnit);
    // Computational sections carry no block flags: their row 3 stays empty.
    const bool flags = Chart.HasCurrent() && !Chart.Current().Flags.empty();
    if (flags)
        StringGrid1->SetCells(0, 3, Text("str4"));
    // The row headers show whole, in either language.
    int header = 80;
    // At least 80 px wide; a header text of 90 px makes the column 106 px.
    for (int r = 0; r < StringGrid1->RowCount(); ++r)
        header = std::max(header, StringGrid1->fontMetrics().horizontalAdvance(
                                      StringGrid1->Cells(0, r)) + 16);
    StringGrid1->SetColWidths(0, header);
    for (int k = 1; k <= count; ++k) {
        const TChartPoint& p = Chart.Current().Points[std::size_t(k - 1)];
        StringGrid1->SetCells(k, 0, QString::number(k));
        StringGrid1->SetCells(k, 1, Fixed4(double(p.X)));
        StringGrid1->SetCells(k, 2, Fixed4(double(p.Y)));
        // Flags can be shorter than Points, so each column is checked by itself.
        if (std::size_t(k - 1) < Chart.Current().Flags.size())
            StringGrid1->SetCells(k, 3,
                                  QString::number(Chart.Current().Flags[std::size_t(k - 1)]));
    }
}

void TfrmYokodanEdit::StringGrid1KeyPress(QChar* key)
{
    if (m_viewOnly) {
        // A viewer takes no entry: the key filter stands, Enter commits nothing.
        const QChar k = *key;
        if (!(k == '\b' || k == '\r' || k == '-' || k == '.' || k.isDigit()))
            *key = QChar();
        return;
    }
    const QString cell = StringGrid1->Cells(StringGrid1->Col(), StringGrid1->Row());
    const QChar k = *key;
    const bool allowed = k == '\b' || k == '\r' || k == '-' || k == '.' || k.isDigit();
    // A refused key is replaced by a null character. The minus is refused in "-5", the point in an
    // empty cell, in "-" and in "1.5".
    if (!allowed || (k == '-' && cell.contains('-')) ||
        (k == '.' && (cell.isEmpty() || cell.contains('.') || cell == QLatin1String("-"))))
        *key = QChar();
    // The text before this key takes effect, which StringGrid1KeyUp restores when the result is no
    // number. A minus typed after 5 passes the filter, gives "5-" and falls back to 5.
    m_lastGoodCellText = cell.trimmed();
    // Typing arms the commit on leaving the cell. An accepted Enter disarms it in CommitColumn, so
    // the same point is not committed twice.
    CommitOnCellChange = true;
    if (*key == '\r')
        CommitColumn(false);
}

void TfrmYokodanEdit::StringGrid1KeyUp()
{
    const int col = StringGrid1->Col(), row = StringGrid1->Row();
    const QString text = StringGrid1->Cells(col, row).trimmed();
    bool number = false;
    text.toDouble(&number);
    // An empty cell is let through so that a value can be deleted before the new one is typed; if
    // it is still empty at the commit, CommitColumn restores the stored value.
    if (!StringGrid1->Cells(col, row).isEmpty() && !number)
        StringGrid1->SetCells(col, row, m_lastGoodCellText);
}

// Stores nothing: it tests whether x keeps the laterals in order. With laterals 0, 5 and 9, index
// 1 accepts 0 to 9, ends included, so two points may share a lateral and form a vertical step.
// Index 2 accepts 5 up to LateralLimit. An index outside the list is refused.
bool TfrmYokodanEdit::SetPnt(const std::vector<long double>& xs, int index, double x)
{
    const int n = int(xs.size());
    if (index < 0 || index >= n)
        return false;
    const double lower = index > 0 ? double(xs[std::size_t(index) - 1]) : -LateralLimit;
    const double upper = index < n - 1 ? double(xs[std::size_t(index) + 1]) : LateralLimit;
    return lower <= x && x <= upper;
}

// Puts the stored values back after a refused or unneeded entry, so that the grid does not go on
// showing a number that the section does not hold. Column 0 holds the headers and is left alone.
void TfrmYokodanEdit::RewriteColumn(int col)
{
    if (!Chart.HasCurrent() || col < 1 || col > int(Chart.Current().Points.size()))
        return;
    const TChartPoint& p = Chart.Current().Points[std::size_t(col - 1)];
    StringGrid1->SetCells(col, 1, Fixed4(double(p.X)));
    StringGrid1->SetCells(col, 2, Fixed4(double(p.Y)));
}

// The commit of the grid column last selected: Enter applies an accepted point, leaving the
// cell (onlyChanged) only one that differs from the stored point.
void TfrmYokodanEdit::CommitColumn(bool onlyChanged)
{
    // Has to come before CommitPoint overwrites the point; SaveDataToUndo follows after an
    // accepted commit.
    UndoList.BeforeEdit(Chart, Selection);
    // During a cell change this is still the column being left. A value below 1 counts as the
    // first point's column.
    const int c = std::max(GridColumn, 1);
    const int b = c - 1;
    if (!Chart.HasCurrent() || b >= int(Chart.Current().Points.size()))
        return;
    bool okX = false, okY = false;
    const double x = StringGrid1->Cells(c, 1).trimmed().toDouble(&okX);
    const double y = StringGrid1->Cells(c, 2).trimmed().toDouble(&okY);
    std::vector<long double> xs;
    for (const TChartPoint& p : Chart.Current().Points)
        xs.push_back(p.X);
    // Both cells of the column must be numbers, whichever was typed. The neighbours' laterals come
    // from the stored points, not from the grid's text.
    if (!okX || !okY || !SetPnt(xs, b, x)) {
        RewriteColumn(c);
        return;
    }
    const TChartPoint& stored = Chart.Current().Points[std::size_t(b)];
    // The cells hold four decimals, so an untouched one can differ from the stored value by
    // rounding: 1.23456 is shown as 1.2346. The tolerance is there to absorb such differences.
    const bool changed = std::fabs(x - double(stored.X)) > m_changeTolerance ||
                         std::fabs(y - double(stored.Y)) > m_changeTolerance;
    // With m_enterNeedsChange set, Enter is held to the same rule as leaving the cell.
    if ((onlyChanged || m_enterNeedsChange) && !changed) {
        RewriteColumn(c);
        return;
    }
    if (!CommitPoint(b, x, y)) {
        RewriteColumn(c);
        return;
    }
    UndoList.SaveDataToUndo(Chart, Selection);
    // Enter disarms the commit on leaving; after a commit by leaving, m_leaveKeepsCommit decides.
    // The next key in the grid or mouse release in the chart arms it again.
    if (!(onlyChanged && m_leaveKeepsCommit))
        CommitOnCellChange = false;
}

bool TfrmYokodanEdit::CommitPoint(int b, double x, double y)
{
    ApplyPoint(b, x, y);
    Selection = {b};
    // Comes after the point has its new values and before RunEdited regenerates the grid.
    if (m_section)
        m_section->UpdateEndPoints();
    RunEdited();
    return true;
}

void TfrmYokodanEdit::WritePointToProject(int b, double x, double y)
{
    // The project keeps what the grid shows: four decimals.
    const double px = Fixed4(x).toDouble(), py = Fixed4(y).toDouble();
    // Chart and project receive the same rounded pair, so they cannot drift apart: 12.34567 is
    // kept as 12.3457 in both.
    Chart.Current().Points[std::size_t(b)] = {px, py};
    // Without a project section, or when it yields no such point, the chart alone changes.
    if (TRMeshDataPoint* point = m_section ? m_section->GetPoint(b) : nullptr) {
        point->Lateral = px;
        point->Elevation = py;
    }
}

void TfrmYokodanEdit::ApplyPoint(int b, double x, double y)
{
    WritePointToProject(b, x, y);
    const TChartPoint& p = Chart.Current().Points[std::size_t(b)];
    // Moves the one pixel position that changed. The elevation is multiplied by the vertical
    // exaggeration before the conversion, as DraggedPoint divides by it on the way back.
    if (std::size_t(b) < Chart.SectionPts.size())
        Chart.SectionPts[std::size_t(b)] = Chart.CsvPtToImgPt({p.X, p.Y * Chart.VertExaggeration});
    // The marker is stamped after Repaint, which would otherwise draw over it.
    Paint([&](QPainter& painter) {
        Chart.Repaint(painter);
        if (std::size_t(b) < Chart.SectionPts.size())
            Chart.StampMarker(painter, Chart.SectionPts[std::size_t(b)],
                              TSectionChart::TMarker::Selected);
    });
}

void TfrmYokodanEdit::StringGrid1SelectCell(int col, int row, bool* canSelect)
{
    // Rows 1 and 2, lateral and elevation, can be entered; point numbers, flags and the header
    // column cannot. CellSelectable carries the refusal on to StringGrid1Click.
    if ((row != 1 && row != 2) || col == 0) {
        CellSelectable = false;
        *canSelect = false;
        return;
    }
    // Must run before GridColumn changes: CommitColumn reads the column being left from it.
    if (CommitOnCellChange && !m_viewOnly)
        CommitColumn(true);
    CellSelectable = true;
    GridColumn = col;
    GridRow = row;
}

void TfrmYokodanEdit::StringGrid1Click()
{
    if (!CellSelectable)
        return;
    const int b = std::max(GridColumn, 1) - 1;
    Paint([&](QPainter& painter) {
        Chart.Repaint(painter);
        if (std::size_t(b) < Chart.SectionPts.size())
            Chart.StampMarker(painter, Chart.SectionPts[std::size_t(b)],
                              TSectionChart::TMarker::Selected);
    });
}

void TfrmYokodanEdit::Repaint()
{
    Paint([this](QPainter& painter) { Chart.Repaint(painter); });
}

void TfrmYokodanEdit::MarkSelection(QPainter& painter) const
{
    for (int k : Selection)
        if (std::size_t(k) < Chart.SectionPts.size())
            Chart.StampMarker(painter, Chart.SectionPts[std::size_t(k)],
                              TSectionChart::TMarker::Selected);
}

void TfrmYokodanEdit::EditMouseDown(int, int)
{
    // The cursor decides what a press starts: the cross a selection band, the four-way arrow,
    // which EditMouseMove sets over a selected point, a drag.
    if (ImageCursor() == TChartCursor::Cross) {
        m_selecting = true;
        UndoList.BeforeEdit(Chart, Selection);
        m_rubberCorner = {static_cast<long double>(Chart.PressX),
                          static_cast<long double>(Chart.PressY)};
        m_moveCount = 0;
    } else if (ImageCursor() == TChartCursor::SizeAll && Chart.HasCurrent()) {
        UndoList.BeforeEdit(Chart, Selection);
        m_draggingPoints = true;
        m_snapLeft = m_snapRight = m_snapTop = false;
        m_dragShift = {};
        // Values at the press, in the order of Selection; DraggedPoint returns to them on an axis
        // where the drag made no shift.
        m_dragStart.clear();
        for (int k : Selection)
            m_dragStart.push_back(Chart.Current().Points[std::size_t(k)]);
        // Looks for the highest point on the screen, which has the smallest pixel row: of rows
        // 120, 80 and 95 it is 80. Since the comparison includes equality, the first point matches
        // itself and m_dragTopElevation is set even when no other point is higher. DragPoints uses
        // the result as a ceiling.
        m_dragTop = Chart.SectionPts.empty() ? 0 : Chart.SectionPts.front().Y;
        m_dragTopElevation = 0;
        for (std::size_t i = 0; i < Chart.SectionPts.size(); ++i)
            if (Chart.SectionPts[i].Y <= m_dragTop) {
                m_dragTop = Chart.SectionPts[i].Y;
                m_dragTopElevation = double(Chart.Current().Points[i].Y);
            }
    }
}

void TfrmYokodanEdit::EditMouseMove(int x, int y)
{
    if (m_selecting) {
        // The counter thins out the redrawing: the band is drawn on moves 5, 10, 15 and so on
        // after the press.
        if (m_moveCount == 5)
            m_moveCount = 0;
        if (m_moveCount == 4) {
            // The band is drawn in a not-xor pen, so drawing it again erases it.
            Paint([&](QPainter& p) {
                p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
                p.setPen(QPen(Qt::black, 1, Qt::DotLine));
                p.setBrush(Qt::NoBrush);
                const int px = Chart.PressX, py = Chart.PressY;
                auto band = [&](const TChartPoint& c) {
                    const int cx = TSectionChart::Pixel(c.X), cy = TSectionChart::Pixel(c.Y);
                    const QPoint pts[5] = {{px, py}, {px, cy}, {cx, cy}, {cx, py}, {px, py}};
                    p.drawPolyline(pts, 5);
                };
                // The first call wipes the band at its old corner, so m_rubberCorner may change
                // only between the two calls.
                band(m_rubberCorner);
                m_rubberCorner = {static_cast<long double>(x), static_cast<long double>(y)};
                band(m_rubberCorner);
            });
        }
        ++m_moveCount;
    }
    const TChartCursor tool = ImageCursor();
    // While no drag runs, the first selected point within 3 px of the pointer on both axes is
    // grabbed: one at column 100 answers from 97 to 103. m_grabbed is an index into Selection and
    // SelectedPts, not a point number. Other tool cursors are left as they are.
    if (HasSelection && !m_draggingPoints &&
        (tool == TChartCursor::Cross || tool == TChartCursor::SizeAll)) {
        m_grabbed = -1;
        for (std::size_t i = 0; i < SelectedPts.size() && m_grabbed < 0; ++i)
            if (std::abs(double(SelectedPts[i].X) - x) <= GrabDistance &&
                std::abs(double(SelectedPts[i].Y) - y) <= GrabDistance)
                m_grabbed = int(i);
        SetImageCursor(m_grabbed >= 0 ? TChartCursor::SizeAll : TChartCursor::Cross);
    }
    if (m_draggingPoints)
        DragPoints(x, y);
}

void TfrmYokodanEdit::DragPoints(int x, int y)
{
    if (Selection.empty() || m_grabbed < 0 || m_grabbed >= int(Selection.size()))
        return;
    // An unbroken run can be dragged: points 3, 4 and 5 move, 3 and 5 alone do not. The limits
    // below look just at the two neighbours outside the run, which suffices for such a run.
    for (std::size_t i = 1; i < Selection.size(); ++i)
        if (Selection[i] != Selection[i - 1] + 1)
            return;
    std::vector<TChartPoint>& pts = Chart.SectionPts;
    const int first = Selection.front(), last = Selection.back(), n = int(pts.size());
    long double left = pts[std::size_t(first)].X, right = left, top = pts[std::size_t(first)].Y;
    for (int k : Selection) {
        left = std::min(left, pts[std::size_t(k)].X);
        right = std::max(right, pts[std::size_t(k)].X);
        top = std::min(top, pts[std::size_t(k)].Y);
    }
    // The shift is measured from where the grabbed point is now, so each call adds the step since
    // the last one, and m_dragShift sums the steps.
    const TChartPoint g = pts[std::size_t(Selection[std::size_t(m_grabbed)])];
    long double dx = x - g.X, dy = y - g.Y;
    m_snapLeft = m_snapRight = m_snapTop = false;
    // The run may reach its left neighbour but not pass it. With the neighbour at pixel 40, the
    // run's first point at 50 and a wanted shift of -15, the test finds 35 < 40 and the shift
    // becomes -10.
    if (first > 0 && left + dx < pts[std::size_t(first) - 1].X) {
        dx = pts[std::size_t(first) - 1].X - pts[std::size_t(first)].X;
        m_snapLeft = true;
    }
    // Tested after the left side, so it decides when both apply; m_snapLeft is cleared so that one
    // neighbour alone gives its lateral.
    if (last < n - 1 && pts[std::size_t(last) + 1].X < right + dx) {
        dx = pts[std::size_t(last) + 1].X - pts[std::size_t(last)].X;
        m_snapRight = true;
        m_snapLeft = false;
    }
    // A run that includes neither end of the section cannot rise above the highest point at the
    // press. With that at row 80, the run's top at 90 and a shift of -15, the shift becomes -10. A
    // run with the first or last point is free to go higher.
    if (first > 0 && last < n - 1 && top + dy < m_dragTop) {
        dy = m_dragTop - top;
        m_snapTop = true;
    }
    for (std::size_t i = 0; i < Selection.size(); ++i) {
        TChartPoint& p = pts[std::size_t(Selection[i])];
        p = {p.X + dx, p.Y + dy};
        // Kept in step with the chart, so that the next hover test finds the points where they now
        // are.
        SelectedPts[i] = p;
    }
    m_dragShift = {m_dragShift.X + dx, m_dragShift.Y + dy};
    Paint([this](QPainter& painter) {
        Chart.Repaint(painter);
        MarkSelection(painter);
    });
    // The values reach the grid and the project on each move; regenerating the project's grid
    // waits for the button's release.
    RunImgPtToCsvPt();
}

// Dragged points take the lateral and elevation of their pixel; a coordinate the drag did not
// move keeps its value, and a point that stopped on its neighbour or on the highest point takes
// that point's value exactly.
void TfrmYokodanEdit::RunImgPtToCsvPt()
{
    if (!Chart.HasCurrent())
        return;
    for (std::size_t i = 0; i < Selection.size(); ++i) {
        const int k = Selection[i];
        if (std::size_t(k) >= Chart.SectionPts.size())
            continue;
        double x = 0, y = 0;
        DraggedPoint(i, k, x, y);
        WritePointToProject(k, x, y);
        StringGrid1->SetCells(k + 1, 1, Fixed4(x));
        StringGrid1->SetCells(k + 1, 2, Fixed4(y));
    }
    if (m_section)
        m_section->UpdateEndPoints();
    // Tells EditMouseUp that there is something to commit; a press and release without a move
    // leaves it unset.
    m_pointsMoved = true;
}

void TfrmYokodanEdit::DraggedPoint(std::size_t n, int k, double& x, double& y) const
{
    const auto& points = Chart.Current().Points;
    // The start values can be used only when there is one for each selected point.
    const bool started = m_dragStart.size() == Selection.size();
    const TChartPoint p = Chart.ImgPtToCsvPt(Chart.SectionPts[std::size_t(k)]);
    x = double(p.X);
    // With an exaggeration of 5, a drawn height of 50 is an elevation of 10.
    y = double(p.Y / Chart.VertExaggeration);
    // Going through pixels and back could alter a coordinate that was not moved, so a total shift
    // of 0 returns the value from the press.
    if (started && m_dragShift.X == 0)
        x = double(m_dragStart[n].X);
    if (started && m_dragShift.Y == 0)
        y = double(m_dragStart[n].Y);
    // Taking the neighbour's stored lateral makes the two equal, where the pixel's value could
    // fall slightly past it and break the order that SetPnt checks.
    if (m_snapLeft && k == Selection.front() && k > 0)
        x = double(points[std::size_t(k) - 1].X);
    if (m_snapRight && k == Selection.back() && std::size_t(k) + 1 < points.size())
        x = double(points[std::size_t(k) + 1].X);
    if (m_snapTop && Chart.SectionPts[std::size_t(k)].Y == m_dragTop)
        y = m_dragTopElevation;
}

void TfrmYokodanEdit::SelectPoint(int x, int y)
{
    const int w = std::abs(x - Chart.PressX), h = std::abs(y - Chart.PressY);
    QRect box;
    // A small movement on both axes is a click and becomes a box around the release point. A band
    // that is thin on one axis is neither click nor box and leaves the selection as it was.
    if (w <= ClickBox && h <= ClickBox)
        box = QRect(QPoint(x - ClickBox, y - ClickBox), QPoint(x + ClickBox, y + ClickBox));
    else if (w <= ClickBox || h <= ClickBox)
        return;
    else
        box = QRect(QPoint(std::min(x, Chart.PressX), std::min(y, Chart.PressY)),
                    QPoint(std::max(x, Chart.PressX), std::max(y, Chart.PressY)));
    std::vector<int> inside;
    std::vector<TChartPoint> positions;
    for (std::size_t i = 0; i < Chart.SectionPts.size(); ++i) {
        const TChartPoint& p = Chart.SectionPts[i];
        // The edges are excluded: a click at column 100 takes points strictly between 97 and 103.
        if (p.X > box.left() && p.X < box.right() && p.Y > box.top() && p.Y < box.bottom()) {
            inside.push_back(int(i));
            positions.push_back(p);
        }
    }
    // An empty box leaves the old Selection and SelectedPts in place, so HasSelection must be
    // asked before they are used as a live selection.
    HasSelection = false;
    if (!inside.empty()) {
        Selection = inside;
        SelectedPts = positions;
        HasSelection = true;
    }
    Paint([this](QPainter& painter) {
        Chart.Repaint(painter);
        if (HasSelection)
            MarkSelection(painter);
    });
}

void TfrmYokodanEdit::EditMouseUp(Qt::MouseButton button, int x, int y)
{
    // Any button's release in the chart arms the commit on leaving a cell, before the other
    // buttons return.
    CommitOnCellChange = true;
    if (button != Qt::LeftButton)
        return;
    if (m_selecting) {
        SelectPoint(x, y);
        m_selecting = false;
        if (HasSelection) {
            // Point k is grid column k + 1: points 2 to 4 select columns 3 to 5 in rows 1 and 2,
            // and GridColumn becomes 5, the column that Enter would commit.
            StringGrid1->SetSelection(Selection.front() + 1, 1, Selection.back() + 1, 2);
            GridColumn = Selection.back() + 1;
        }
    }
    if (m_draggingPoints && m_pointsMoved) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Lets the wait cursor appear before the regeneration holds up the event loop.
        QApplication::processEvents();
        HasSelection = false;
        // Unlike in WithCurSection this is not put back: after a drag the section shown stays the
        // project's current one.
        if (Project)
            Project->SurEdit->CurSection = SectionNumberOf(Chart.CurIndex);
        if (CommitDrag()) {
            UndoList.SaveDataToUndo(Chart, Selection);
            if (!m_leaveKeepsCommit)
                CommitOnCellChange = false;
        }
        QApplication::restoreOverrideCursor();
        HasSelection = true;
    }
    // Reset on each left release, also after a plain selection, so that the next press starts
    // clean.
    m_pointsMoved = false;
    m_draggingPoints = false;
}

bool TfrmYokodanEdit::CommitDrag()
{
    RunEdited();
    // The overlay was read from the grid as it was before the regeneration, so it is fetched again
    // before drawing.
    if (Chart.OverlayOn) {
        GetCalcData();
        DrawL();
    }
    return true;
}

// The project's sections changed: they are to be saved, and the grid follows them.
bool TfrmYokodanEdit::RunEdited()
{
    if (Project)
        Project->MeshData->Modified = true;
    return RunMain();
}

bool TfrmYokodanEdit::RunMain()
{
    // Without a project, or when the regeneration fails, the views are left as they are and no
    // callback runs.
    if (!Project || !Project->RegenerateGrid(0))
        return false;
    if (ClearMesh)
        ClearMesh();
    // Reset before RedrawAll, so that the redraw already uses it.
    DrawMeshFields().ZoomFactor = 1.0;
    if (RedrawAll)
        RedrawAll();
    // Follows the full redraw, with the section of this window as the project's current one.
    if (DrawMeshFields().ShowBlockFlags)
        WithCurSection([this] {
            if (ViewFlag)
                ViewFlag();
        });
    return true;
}

void TfrmYokodanEdit::GetCalcData()
{
    // Emptied first, so that a return below leaves no line of an earlier section.
    Chart.CalcLaterals.clear();
    Chart.CalcElevations.clear();
    if (!Project || !m_section)
        return;
    const TRMeshDataItem scratch = *m_section;
    const TRCalcData& grid = *Project->CalcData;
    // The grid can have more rows than there are sections, so the section index is translated to a
    // grid row. A row outside the grid means no overlay.
    const int r = Project->GridRowOfSection(Chart.CurIndex);
    if (r < 0 || r >= grid.NI)
        return;
    for (int j = 0; j < grid.NJ; ++j) {
        const TRCalcDataUnit* node = grid.GetUnitByIJ(r, j);
        // The section computes the node's lateral, and both lists grow together, so entry j of
        // each belongs to the same node.
        Chart.CalcLaterals.push_back(scratch.LateralAt(node->X, node->Y));
        Chart.CalcElevations.push_back(node->Z);
    }
}

void TfrmYokodanEdit::ToolButton17Click()
{
    if (!Chart.OverlayOn) {
        ToolButton17->setChecked(true);
        Chart.OverlayOn = true;
        ToolButton11ClickOff();
        // Point edits do not refresh these data while the overlay is off, so they are fetched on
        // switching it on.
        GetCalcData();
        DrawL();
    } else {
        ToolButton17->setChecked(false);
        Chart.ZoomStepX = Chart.ZoomStepY = 1.0;
        Chart.OverlayOn = false;
        Paint([this](QPainter& p) { Chart.RunOther(p); });
    }
}

// Changes the state without drawing; a caller has to draw afterwards, as the three list handlers
// do.
void TfrmYokodanEdit::ToolButton17ClickOff()
{
    ToolButton17->setChecked(false);
    Chart.OverlayOn = false;
}
