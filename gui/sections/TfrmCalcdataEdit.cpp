/*
 * Edits the project's calculation grid as cross sections, one chart section per grid row.
 * FromCalcData turns each row's plan positions into laterals for the chart; typed and dragged
 * points go back to the nodes through MoveNode, and SaveGrid writes the grid file. Chart and grid
 * count in opposite directions: chart index c is grid row NI - 1 - c, and chart point k is node NJ
 * - 1 - k. MapRows has to run before RowLine, which reads the ranges it fills, and KeepRow before
 * a row is changed, since a failed save puts back what it kept.
 */
#include "TfrmCalcdataEdit.h"

#include "DrawMeshFields.h"
#include "ImageSurface.h"
#include "MessageService.h"
#include "Rprj.h"
#include "StringGrid.h"
#include "TRCalcData.h"
#include "TRMeshData.h"
#include "TRProject.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// 1e-6 km is one millimetre.
constexpr double DistanceTolerance = 1e-6;   // [km] a surveyed distance this close is the same

double PlanDistance(const TChartPoint& a, const TChartPoint& b)
{
    return double(std::hypot(a.X - b.X, a.Y - b.Y));
}

TChartPoint PlanPoint(const TRCalcDataUnit& node)
{
    return {node.X, node.Y};
}

// The overlay's legend: the surveyed section's thin line with its gray point markers.
QImage OverlayPicture()
{
    QImage image(65, 21, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::blue, 1));
    p.drawLine(4, 10, 60, 10);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::gray);
    for (int x : {8, 32, 56})
        p.drawEllipse(QRect(x - 3, 7, 6, 6));
    return image;
}

QString Fixed4(double v)
{
    return QString::number(v, 'f', 4);
}

}  // namespace

TfrmCalcdataEdit::TfrmCalcdataEdit(QWidget* parent)
    : TfrmCalcdataEdit(QStringLiteral("frmCalcdataEdit"), TSectionChartParams::CalcdataEdit(),
                       QStringLiteral("CalcdataEdit"), false, parent)
{
}

TfrmCalcdataEdit::TfrmCalcdataEdit(const QString& formName, const TSectionChartParams& params,
                                   const QString& textSection, bool viewOnly, QWidget* parent)
    : TfrmYokodanEdit(formName, params, textSection, viewOnly, false, parent)
{
    setWindowTitle(QStringLiteral("正規化後横断面の編集"));
    m_changeTolerance = 1e-4;
    m_leaveKeepsCommit = true;
    // The table shows four decimals, and a typed position moves its node onto the row's line:
    // Enter on what the table shows must not move anything.
    m_enterNeedsChange = true;
    m_usesUnitBox = true;
    Label1->setText(QStringLiteral("参考横断1"));
    Label2->setText(QStringLiteral("参考横断2"));
    ToolButton6 = AddToolButton("ToolButton6", QStringLiteral("元"),
                                QStringLiteral("元横断表示"), true);
    Label7 = new QLabel(QStringLiteral("元横断"), Panel1);
    Label7->setObjectName(QStringLiteral("Label7"));
    Image2 = new ImageSurface(Panel1);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setImage(OverlayPicture());
    Image2->setFixedSize(65, 21);
    // The legend goes in before the layout's last item. The layout takes ownership of the new row,
    // so nothing here has to delete it.
    if (auto* lists = qobject_cast<QVBoxLayout*>(Panel1->layout())) {
        auto* legend = new QHBoxLayout;
        legend->addWidget(Image2);
        legend->addWidget(Label7, 1);
        lists->insertLayout(lists->count() - 1, legend);
    }
    connect(ToolButton6, &QToolButton::clicked, this, &TfrmCalcdataEdit::ToolButton6Click);
    // Called from a constructor, so this class's FormCreate runs even when a derived window is
    // being built. It uses the button, label and picture made above, so it has to come after them.
    FormCreate();
}

// Empty without a project. The name is appended directly, so ProgramDir has to end with a
// separator.
QString TfrmCalcdataEdit::GridFile() const
{
    return Project ? Project->ProgramDir + QStringLiteral("calcdata.txt") : QString();
}

void TfrmCalcdataEdit::FormCreate()
{
    TfrmYokodanEdit::FormCreate();
    // The chart holds only laterals and elevations, so a snapshot also carries the nodes' plan
    // positions. Rebuilding those from laterals would pull the nodes onto the straight line of
    // their row.
    UndoList.SaveExtra = [this](TUndo_YokoEdit_Data& d) { SaveNodes(d); };
    UndoList.RestoreExtra = [this](const TUndo_YokoEdit_Data& d) { RestoreNodes(d); };
    Chart.StepMode = Chart.PanMode = Chart.RealTimeMode = false;
    Chart.SurveyOverlay = false;
    ToolButton6->setChecked(false);
    Label7->hide();
    Image2->hide();
    ResetViewSize();
}

void TfrmCalcdataEdit::UndoClear()
{
    UndoList.UndoClear();
    // Makes the next BeforeEdit record the state before the edit. Without it the first snapshot
    // would be the edited state at Position 0, and that edit could not be undone.
    UndoList.BaseSnapshotPending = true;
}

void TfrmCalcdataEdit::FormClose()
{
    Loaded = false;
    if (TimerX)
        TimerX->start();
    DrawMeshFields().SectionWindowOpen = false;
    if (UnitBox)
        UnitBox->setEnabled(true);
}

// The rows follow the grid at every show; the surveyed sections are read only on a reload.
void TfrmCalcdataEdit::SectionsShown(bool reloaded)
{
    // ReadSurvey starts from Chart.Sections, so it has to run before FromCalcData replaces them
    // with the grid's rows.
    if (reloaded)
        ReadSurvey();
    FromCalcData();
    // Uses the Survey entries that FromCalcData has just filled.
    ChangePointXY();
}

// The working file holds the generator's sections: one per grid row once the grid is divided,
// else the surveyed ones. It is taken whole, whatever the project's sections hold; without it
// the loaded project sections stand.
void TfrmCalcdataEdit::ReadSurvey()
{
    m_working = Chart.Sections;
    m_workingRanges.clear();
    // Stops at the shorter of the two lists, so a range has the same index as its working section.
    if (Project)
        for (int s = 0; s < Project->MeshData->Count() && s < int(m_working.size()); ++s) {
            const TRMeshDataItem& item = *Project->MeshData->GetItem(s);
            m_workingRanges.push_back({item.MinLateral, item.MaxLateral});
        }
    TRMeshData file;
    file.NoErrorLog = true;
    const QString path = Project ? Project->ProgramDir + QStringLiteral("Surface.csv") : QString();
    // On this return the project's sections and ranges taken above stay in force.
    if (path.isEmpty() || !QFileInfo(path).isFile() || !file.LoadFromCsv(path))
        return;
    m_working.clear();
    m_workingRanges.clear();
    for (int s = 0; s < file.Count(); ++s) {
        const TRMeshDataItem& item = *file.GetItem(s);
        TChartSection section;
        section.Distance = item.Distance;
        for (const TRMeshDataPoint& p : item.Points)
            section.Points.push_back({p.Lateral, p.Elevation});
        m_working.push_back(std::move(section));
        m_workingRanges.push_back({item.MinLateral, item.MaxLateral});
    }
}

// The counts alone decide: as many sections as grid rows is taken to mean one section per row.
bool TfrmCalcdataEdit::SectionPerRow() const
{
    return Project && Project->MeshData->Count() == Project->CalcData->NI;
}

// Which working section lies on each chart row (section s on row NI - 1 - s when there is one
// per row, else the project's sections on their grid rows), and the distance and stored lateral
// range of every row; rows between surveyed ones take both in proportion.
void TfrmCalcdataEdit::MapRows(int ni)
{
    m_rowSurvey.assign(std::size_t(ni), -1);
    m_sectionOfRow.assign(std::size_t(ni), -1);
    if (int(m_working.size()) == ni)
        for (int c = 0; c < ni; ++c)
            m_rowSurvey[std::size_t(c)] = c;
    const int sections = Project->MeshData->Count();
    for (int s = 0; s < sections; ++s) {
        const int c = SectionPerRow() ? s : ni - 1 - Project->GridRowOfSection(s);
        // A section whose row falls outside the grid gets no chart row.
        if (c < 0 || c >= ni)
            continue;
        m_sectionOfRow[std::size_t(c)] = s;
        // With a working section per row, m_rowSurvey is already complete, and only the project's
        // section is noted in this loop.
        if (int(m_working.size()) != ni && s < int(m_working.size()))
            m_rowSurvey[std::size_t(c)] = s;
    }
    m_rowDistance.assign(std::size_t(ni), 0.0);
    m_rowRange.assign(std::size_t(ni), {0.0, 0.0});
    std::vector<int> known;
    for (int c = 0; c < ni; ++c) {
        const int w = m_rowSurvey[std::size_t(c)];
        if (w < 0)
            continue;
        known.push_back(c);
        m_rowDistance[std::size_t(c)] = m_working[std::size_t(w)].Distance;
        if (w < int(m_workingRanges.size()))
            m_rowRange[std::size_t(c)] = m_workingRanges[std::size_t(w)];
    }
    for (int c = 0; c < ni; ++c) {
        // Without a single surveyed row, the distances and ranges stay 0, and RowLine falls back
        // to the row's plan length.
        if (m_rowSurvey[std::size_t(c)] >= 0 || known.empty())
            continue;
        // The list known is ascending, as lower_bound needs. With surveyed rows 2 and 6 at
        // distances 1.0 and 1.4, row 3 gets lo 2, hi 6 and t 0.25, so its distance is 1.1. A row
        // before the first or after the last surveyed one gets lo equal to hi and copies that
        // nearest row.
        auto above = std::lower_bound(known.begin(), known.end(), c);
        const int hi = above == known.end() ? known.back() : *above;
        const int lo = above == known.begin() ? known.front() : *(above - 1);
        const double t = hi == lo ? 0.0 : double(c - lo) / double(hi - lo);
        auto mix = [t](double a, double b) { return a + (b - a) * t; };
        m_rowDistance[std::size_t(c)] =
            mix(m_rowDistance[std::size_t(lo)], m_rowDistance[std::size_t(hi)]);
        m_rowRange[std::size_t(c)] = {
            mix(m_rowRange[std::size_t(lo)].first, m_rowRange[std::size_t(hi)].first),
            mix(m_rowRange[std::size_t(lo)].second, m_rowRange[std::size_t(hi)].second)};
    }
}

// Takes the 1-based section number. In a grid of 9 rows, a section on grid row 6 is at chart index
// 9 - 1 - 6 = 2. Numbers outside the project's sections come back as n - 1, so callers can receive
// an index that is not on the chart.
int TfrmCalcdataEdit::ChartIndexOfSection(int n) const
{
    const int s = n - 1;
    if (!Project || SectionPerRow() || s < 0 || s >= Project->MeshData->Count())
        return s;
    return Project->CalcData->NI - 1 - Project->GridRowOfSection(s);
}

// A row between surveyed sections stands for the surveyed section before it.
int TfrmCalcdataEdit::SectionNumberOf(int index) const
{
    if (!Project || SectionPerRow() || index < 0 || index >= int(m_sectionOfRow.size()))
        return index + 1;
    // With m_sectionOfRow holding 0, -1, -1, 1, index 2 walks back to index 0 and gives section 1,
    // while index 3 gives section 2. Rows before the first section also count as section 1.
    for (int c = index; c >= 0; --c)
        if (m_sectionOfRow[std::size_t(c)] >= 0)
            return m_sectionOfRow[std::size_t(c)] + 1;
    return 1;
}

TfrmCalcdataEdit::TRowLine TfrmCalcdataEdit::RowLine(int row) const
{
    TRowLine line;
    const TRCalcData& grid = *Project->CalcData;
    // A is the row's first node and B its last. Laterals start with Lmin at B and grow towards A,
    // which is why point order is the reverse of node order.
    line.A = PlanPoint(*grid.GetUnitByIJ(row, 0));
    line.B = PlanPoint(*grid.GetUnitByIJ(row, grid.NJ - 1));
    const int c = grid.NI - 1 - row;
    // A range with equal ends has no width to scale to, so the row's plan length is used instead.
    if (c >= 0 && c < int(m_rowRange.size()) &&
        m_rowRange[std::size_t(c)].first != m_rowRange[std::size_t(c)].second) {
        line.Lmin = m_rowRange[std::size_t(c)].first;
        line.Lmax = m_rowRange[std::size_t(c)].second;
    } else {
        line.Lmax = PlanDistance(line.A, line.B);
    }
    return line;
}

// Needs a project and a current section; the callers check both first.
int TfrmCalcdataEdit::RowOfCurrent() const
{
    return Project->CalcData->NI - 1 - Chart.CurIndex;
}

// Interior nodes spread over the row's stored lateral range in proportion to their plan
// distance from the row's last node.
void TfrmCalcdataEdit::FromCalcData()
{
    std::vector<TChartSection> rows;
    Chart.Survey.clear();
    const TRCalcData* grid = Project ? Project->CalcData.get() : nullptr;
    // The node count is checked as well, because the loops below read every node of NI rows by NJ.
    if (!grid || grid->NI <= 0 || grid->NJ <= 0 ||
        int(grid->Nodes.size()) < grid->NI * grid->NJ) {
        Chart.Sections = rows;
        return;
    }
    const int ni = grid->NI, nj = grid->NJ;
    MapRows(ni);
    rows.resize(std::size_t(ni));
    Chart.Survey.resize(std::size_t(ni));
    for (int i = 0; i < ni; ++i) {
        const int c = ni - 1 - i;
        const TRowLine line = RowLine(i);
        const double h = PlanDistance(line.A, line.B);
        const double range = std::fabs(line.Lmax - line.Lmin);
        TChartSection& section = rows[std::size_t(c)];
        section.Distance = m_rowDistance[std::size_t(c)];
        // The last node is B itself, at distance 0, so it takes Lmin directly.
        section.Points.push_back({line.Lmin, grid->GetUnitByIJ(i, nj - 1)->Z});
        for (int l = 1; l < nj; ++l) {
            const TRCalcDataUnit& node = *grid->GetUnitByIJ(i, nj - 1 - l);
            const double d = PlanDistance(PlanPoint(node), line.B);
            // With Lmin -50, Lmax 50 and a row 200 long in plan, a node 50 from B lands at -50 +
            // 100 * 50 / 200 = -25. A row of no length puts its points at Lmin.
            section.Points.push_back({line.Lmin + (h > 0 ? range * d / h : 0.0), node.Z});
        }
        // A row without a working section keeps an empty Survey entry, which ChangePointXY skips.
        if (const int w = m_rowSurvey[std::size_t(c)]; w >= 0)
            Chart.Survey[std::size_t(c)] = m_working[std::size_t(w)];
    }
    Chart.Sections = std::move(rows);
}

// The ends of a surveyed row sit on the surveyed section's end laterals.
void TfrmCalcdataEdit::ChangePointXY()
{
    const std::size_t n = std::min(Chart.Sections.size(), Chart.Survey.size());
    for (std::size_t c = 0; c < n; ++c) {
        const auto& survey = Chart.Survey[c].Points;
        auto& row = Chart.Sections[c].Points;
        if (survey.empty() || row.empty())
            continue;
        // Only the laterals come from the survey; the elevations stay the grid's.
        row.front().X = survey.front().X;
        row.back().X = survey.back().X;
    }
}

// The overlay is offered only on a surveyed section. With a working section per row the
// distances tell which rows are surveyed; they compare as numbers, so the lists' unit plays no
// part.
void TfrmCalcdataEdit::GetCalcData()
{
    bool surveyed = false;
    if (Chart.HasCurrent() && std::size_t(Chart.CurIndex) < m_rowSurvey.size()) {
        // When the counts differ, only surveyed rows have an entry in m_rowSurvey, so the entry
        // answers the question. When they match, every row has one, and only the distances can
        // tell.
        if (int(m_working.size()) != int(Chart.Sections.size())) {
            surveyed = m_rowSurvey[std::size_t(Chart.CurIndex)] >= 0;
        } else {
            for (double d : SectionArrays.Distance)
                if (std::fabs(d - Chart.Current().Distance) <= DistanceTolerance)
                    surveyed = true;
        }
    }
    ToolButton6->setEnabled(surveyed);
    // Moving to a row without survey also switches the overlay off, so it does not come back by
    // itself on the next surveyed row.
    if (!surveyed) {
        Chart.SurveyOverlay = false;
        ToolButton6->setChecked(false);
    }
    Label7->setVisible(Chart.SurveyOverlay);
    Image2->setVisible(Chart.SurveyOverlay);
}

void TfrmCalcdataEdit::ToolButton6Click()
{
    Chart.SurveyOverlay = !Chart.SurveyOverlay;
    // A checkable button flips itself on a click; this ties it to the chart's flag again.
    // setChecked does not emit clicked, so this slot is not entered a second time.
    ToolButton6->setChecked(Chart.SurveyOverlay);
    Label7->setVisible(Chart.SurveyOverlay);
    Image2->setVisible(Chart.SurveyOverlay);
    Repaint();
}

void TfrmCalcdataEdit::ComboBox1Select()
{
    Loaded = true;
    FormShow();
    Loaded = false;
    WithCurSection([this] {
        if (HighlightSection)
            HighlightSection(-1);
    });
}

// Runs after a successful save to bring the main drawing up to date. Each callback may be unset,
// and the result is true in every case.
bool TfrmCalcdataEdit::RunMain()
{
    if (ClearMesh)
        ClearMesh();
    DrawMeshFields().ZoomFactor = 1.0;
    if (RedrawAll)
        RedrawAll();
    if (HighlightSection)
        HighlightSection(-1);
    return true;
}

// The inverse of the rows' build: a lateral x lies at plan distance
// (x - Lmin) * h / |Lmax - Lmin| from the row's last node, towards its first.
void TfrmCalcdataEdit::MoveNode(int row, int k, const TRowLine& line, double x, double z)
{
    const TRCalcData& grid = *Project->CalcData;
    TRCalcDataUnit* node = Project->CalcData->GetUnitByIJ(row, grid.NJ - 1 - k);
    const double range = std::fabs(line.Lmax - line.Lmin);
    if (range > 0 && PlanDistance(line.A, line.B) > 0) {
        // Taking the numbers of FromCalcData, x = -25 gives t = 25 / 100 = 0.25, a quarter of the
        // way from B to A, which is 50 of 200. Nothing limits t to 0..1, so a lateral outside the
        // range places the node beyond the row's end.
        const double t = (x - line.Lmin) / range;
        node->X = double(line.B.X + (line.A.X - line.B.X) * t);
        node->Y = double(line.B.Y + (line.A.Y - line.B.Y) * t);
    }
    // The elevation is set even when the row has no width or length and the plan position has to
    // stay.
    node->Z = z;
}

// Copies the current row's nodes and chart points for PutBackRow. The current section must not
// change between the two, as PutBackRow writes to whichever row is current then.
void TfrmCalcdataEdit::KeepRow()
{
    m_keptNodes.clear();
    m_keptPoints.clear();
    if (!Project || !Chart.HasCurrent())
        return;
    const int row = RowOfCurrent();
    for (int j = 0; j < Project->CalcData->NJ; ++j) {
        const TRCalcDataUnit& node = *Project->CalcData->GetUnitByIJ(row, j);
        m_keptNodes.push_back({node.X, node.Y, node.Z});
    }
    m_keptPoints = Chart.Current().Points;
}

void TfrmCalcdataEdit::PutBackRow()
{
    // A differing point count means the copy does not fit the current section, and nothing is put
    // back.
    if (!Project || !Chart.HasCurrent() || m_keptPoints.size() != Chart.Current().Points.size())
        return;
    const int row = RowOfCurrent();
    for (int j = 0; j < int(m_keptNodes.size()); ++j) {
        TRCalcDataUnit& node = *Project->CalcData->GetUnitByIJ(row, j);
        node.X = m_keptNodes[std::size_t(j)].X;
        node.Y = m_keptNodes[std::size_t(j)].Y;
        node.Z = m_keptNodes[std::size_t(j)].Z;
    }
    Chart.Current().Points = m_keptPoints;
}

// Needs a project. With putBack, a failed save also returns the row to KeepRow's copy, so chart,
// table and grid agree with each other again; without it the values in memory stand although the
// file was not written.
bool TfrmCalcdataEdit::SaveGrid(bool putBack)
{
    const QString path = GridFile();
    // The read-only test comes first, so a marked file is not written to.
    if (!MarkedReadOnly(path) && Project->CalcData->SaveToFile(path))
        return true;
    if (putBack)
        PutBackRow();
    ShowError(Text("str15") + "\n" + path, Text("str16"));
    DrawL();
    ViewStrGrid();
    return false;
}

bool TfrmCalcdataEdit::CommitPoint(int b, double x, double y)
{
    if (!Project || !Chart.HasCurrent())
        return false;
    const int row = RowOfCurrent();
    // Taken before the node moves: RowLine reads the row's end nodes, and b may be one of them.
    const TRowLine line = RowLine(row);
    KeepRow();
    Chart.Current().Points[std::size_t(b)] = {x, y};
    MoveNode(row, b, line, x, y);
    if (!SaveGrid(true))
        return false;
    // Chart heights are scaled by the exaggeration before conversion: an elevation of 2.5 at
    // exaggeration 10 is placed at 25.
    if (std::size_t(b) < Chart.SectionPts.size())
        Chart.SectionPts[std::size_t(b)] = Chart.CsvPtToImgPt({x, y * Chart.VertExaggeration});
    Paint([&](QPainter& painter) {
        Chart.Repaint(painter);
        if (std::size_t(b) < Chart.SectionPts.size())
            Chart.StampMarker(painter, Chart.SectionPts[std::size_t(b)],
                              TSectionChart::TMarker::Selected);
    });
    // Point b stands in table column b + 1, the same shift as in RunImgPtToCsvPt.
    RewriteColumn(b + 1);
    RunMain();
    return true;
}

void TfrmCalcdataEdit::EditMouseDown(int x, int y)
{
    // The base handler comes first because m_draggingPoints is read right after it.
    TfrmYokodanEdit::EditMouseDown(x, y);
    if (m_draggingPoints && Project && Chart.HasCurrent()) {
        // The line is frozen for the whole drag. Dragging an end point moves A or B, and a line
        // read afresh at each mouse move would shift the scale under the other points.
        m_dragLine = RowLine(RowOfCurrent());
        KeepRow();
    }
}

// Dragged points take the lateral and elevation of their pixel, as in the survey editor, and
// their nodes follow on the row's line as it was when the drag began.
void TfrmCalcdataEdit::RunImgPtToCsvPt()
{
    if (!Project || !Chart.HasCurrent())
        return;
    auto& points = Chart.Current().Points;
    const int row = RowOfCurrent();
    // Counts down with an unsigned index: three selected points are visited as 2, 1, 0, and an
    // empty selection ends at once. DraggedPoint gets both the place in the selection and the
    // point's index.
    for (std::size_t n = Selection.size(); n-- > 0;) {
        const int k = Selection[n];
        if (std::size_t(k) >= Chart.SectionPts.size() || std::size_t(k) >= points.size())
            continue;
        double x = 0, y = 0;
        DraggedPoint(n, k, x, y);
        points[std::size_t(k)] = {x, y};
        // The cells show four decimals, while the chart point and the node keep the full value.
        StringGrid1->SetCells(k + 1, 1, Fixed4(x));
        StringGrid1->SetCells(k + 1, 2, Fixed4(y));
        MoveNode(row, k, m_dragLine, x, y);
    }
    m_pointsMoved = true;
}

bool TfrmCalcdataEdit::CommitDrag()
{
    // The copy put back on failure was taken at mouse down, so the whole drag is reverted and not
    // just its last move.
    if (!SaveGrid(true))
        return false;
    RunMain();
    return true;
}

void TfrmCalcdataEdit::WriteRestored()
{
    // No row is put back here, because KeepRow's copy belongs to an earlier edit and not to the
    // state before this step.
    SaveGrid(false);
}

// Stores the whole grid, indexed by grid row and node rather than in chart order. Without a
// project the three tables stay empty.
void TfrmCalcdataEdit::SaveNodes(TUndo_YokoEdit_Data& d) const
{
    d.GridX.clear();
    d.GridY.clear();
    d.GridZ.clear();
    if (!Project)
        return;
    const TRCalcData& grid = *Project->CalcData;
    for (int i = 0; i < grid.NI; ++i) {
        std::vector<double> xs, ys, zs;
        for (int j = 0; j < grid.NJ; ++j) {
            const TRCalcDataUnit& node = *grid.GetUnitByIJ(i, j);
            xs.push_back(node.X);
            ys.push_back(node.Y);
            zs.push_back(node.Z);
        }
        d.GridX.push_back(std::move(xs));
        d.GridY.push_back(std::move(ys));
        d.GridZ.push_back(std::move(zs));
    }
}

// A snapshot of another grid's size (the grid was regenerated since) restores no node.
void TfrmCalcdataEdit::RestoreNodes(const TUndo_YokoEdit_Data& d)
{
    if (!Project)
        return;
    TRCalcData& grid = *Project->CalcData;
    // All sizes are checked before the first node is written, so a mismatch cannot leave the grid
    // half restored.
    if (int(d.GridX.size()) != grid.NI)
        return;
    for (int i = 0; i < grid.NI; ++i)
        if (int(d.GridX[std::size_t(i)].size()) != grid.NJ)
            return;
    for (int i = 0; i < grid.NI; ++i)
        for (int j = 0; j < grid.NJ; ++j) {
            TRCalcDataUnit& node = *grid.GetUnitByIJ(i, j);
            // GridY and GridZ are read with the shape checked on GridX, which holds because
            // SaveNodes fills the three together.
            node.X = d.GridX[std::size_t(i)][std::size_t(j)];
            node.Y = d.GridY[std::size_t(i)][std::size_t(j)];
            node.Z = d.GridZ[std::size_t(i)][std::size_t(j)];
        }
}
