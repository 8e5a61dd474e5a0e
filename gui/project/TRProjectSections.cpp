// The project's lookups between sections, grid rows, nodes and plan-view pixels, and the two
// section insertions that interpolate a new section with the grid generator.

#include "TRProject.h"

#include "GridWorkData.h"
#include "MessageService.h"
#include "Rprj.h"
#include "PlanTransform.h"
#include "SplitUndoLists.h"
#include "TMeshGenerateInfo.h"
#include "TRCalcData.h"
#include "TRMeshData.h"

namespace {

TPlanPoint planPoint(long double x, long double y)
{
    TPlanPoint p;
    p.X = x;
    p.Y = y;
    return p;
}

// P lies in the quadrilateral when the four triangles it forms with the sides add up to no
// more than the quadrilateral's own area (doubled areas, with a small allowance).
bool insideQuad(const TPlanPoint& p, const TPlanPoint& a, const TPlanPoint& b,
                const TPlanPoint& c, const TPlanPoint& d)
{
    const double whole = PolygonDoubleArea({a, b, c, d});
    const double parts = PolygonDoubleArea({p, a, b}) + PolygonDoubleArea({p, b, c}) +
                         PolygonDoubleArea({p, c, d}) + PolygonDoubleArea({p, d, a});
    return parts < whole + 0.0001;
}

TRMeshDataItem* insertRow(TRProject& project, int at, const TRMeshDataItem& row)
{
    TRMeshDataItem* item = project.MeshData->InsertItem(at);
    item->Assign(row);
    TMeshGenerateInfo& info = *project.SurEdit->GenerateInfo;
    info.ShiftSplitIDsUp(at);
    project.SurEdit->Modified = true;
    // The sections changed too: without this mark Save would leave the new section unwritten
    // once the regenerated grid counts as saved.
    project.MeshData->Modified = true;
    if (project.SnapshotIndex == 1)
        project.SnapshotIndex = 2;
    PushSplitIDUndo(info.SplitID, project.SnapshotIndex + 1);
    return item;
}

// Generates the grid of the trial settings (with the project's blocks) and reads its rows.
bool generateTrialRows(TRProject& project, TMeshGenerateInfo& trial, TRMeshData& rows)
{
    trial.Block = project.SurEdit->GenerateInfo->Block;
    if (!project.GenerateGrid(trial))
        return false;
    rows.NoErrorLog = true;
    rows.LoadFromFile(project.ProgramDir + QStringLiteral("calcdata.csv"), 0);
    return true;
}

// Distance lies strictly inside the sections; the section before it is returned in c.
bool insideSections(const TRMeshData& sections, double distance, int& c)
{
    const int count = sections.Count();
    if (count < 2)
        return false;
    if (!(distance > sections.GetItem(0)->Distance &&
          distance < sections.GetItem(count - 1)->Distance))
        return false;
    c = sections.FindSectionBefore(distance);
    return c >= 0 && c + 1 < count;
}

} // namespace

int TRProject::GridRowOfSection(int s) const
{
    if (s < 0 || s > CalcData->NI - 1 || s >= MeshData->Count())
        return 0;
    // A row that matches both ends wins over one that shares a single end with the section, as
    // the row of a neighbour starting from the same point does.
    const int row = GridWorkData::sectionRow(*MeshData->GetItem(s), *CalcData);
    return row < 0 ? 0 : row;
}

int TRProject::SectionOfGridRow(int r) const
{
    int result = SurEdit->CurSection - 1;
    if (r < 0)
        return result;
    int both = -1;
    for (int s = 0; s < MeshData->Count(); ++s) {
        if (GridWorkData::coincides(*MeshData->GetItem(s), *CalcData, r))
            result = s;
        if (GridWorkData::coincidesAtBothEnds(*MeshData->GetItem(s), *CalcData, r))
            both = s;
    }
    return both >= 0 ? both : result;
}

QPoint TRProject::NodeToImagePoint(int node) const
{
    if (node < 0 || node >= int(CalcData->Nodes.size()) || !PlanView)
        return QPoint(0, 0);
    const TRCalcDataUnit& u = CalcData->Nodes[std::size_t(node)];
    return PlanView->CsvPtToImgPt(u.X, u.Y);
}

int TRProject::NearestNode(int x, int y) const
{
    if (!PlanView)
        return -1;
    const QPointF p = PlanView->ImgPtToCsvPt(x, y);
    double best = 1e11;
    int result = -1;
    for (std::size_t k = 0; k < CalcData->Nodes.size(); ++k) {
        const double dx = CalcData->Nodes[k].X - p.x(), dy = CalcData->Nodes[k].Y - p.y();
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            result = int(k);
        }
    }
    return result;
}

double TRProject::DistanceAtPoint(int x, int y) const
{
    if (!PlanView)
        return -1.0;
    const QPointF pixel = PlanView->ImgPtToCsvPt(x, y);
    const TPlanPoint p = planPoint(pixel.x(), pixel.y());
    for (int q = 0; q + 1 < MeshData->Count(); ++q) {
        const TRMeshDataItem& a = *MeshData->GetItem(q);
        const TRMeshDataItem& b = *MeshData->GetItem(q + 1);
        const TPlanPoint a1 = planPoint(a.X1, a.Y1), a2 = planPoint(a.X2, a.Y2);
        const TPlanPoint b1 = planPoint(b.X1, b.Y1), b2 = planPoint(b.X2, b.Y2);
        if (!insideQuad(p, a1, a2, b2, b1))
            continue;
        // The first hundredth of the stretch whose band from section q contains the point.
        for (int t = 1; t <= 100; ++t) {
            const TPlanPoint m1 = planPoint(a1.X + t * (b1.X - a1.X) / 100,
                                            a1.Y + t * (b1.Y - a1.Y) / 100);
            const TPlanPoint m2 = planPoint(a2.X + t * (b2.X - a2.X) / 100,
                                            a2.Y + t * (b2.Y - a2.Y) / 100);
            if (insideQuad(p, a1, m1, m2, a2))
                return a.Distance + (b.Distance - a.Distance) * t / 100;
        }
        return -1.0;
    }
    return -1.0;
}

TRMeshDataItem* TRProject::InsertSectionAt(double x)
{
    const QString failure = RprjText("str22");
    if (DivideMeshData->Count() < 2)
        return nullptr;
    int c = 0;
    if (!insideSections(*MeshData, x, c))
        return nullptr;
    int b = (CalcData->NI - 1) / (DivideMeshData->Count() - 1) + 1;
    if (b < 6)
        b = 6;
    const double d0 = MeshData->GetItem(c)->Distance;
    const double step = (MeshData->GetItem(c + 1)->Distance - d0) / b;
    const int o = int((x - d0) / step);
    if (o < 2)
        return nullptr;

    TMeshGenerateInfo trial;
    trial.SetSplitNum(1);
    trial.SplitP1[0] = MeshData->GetItem(0)->Distance;
    trial.SplitP2[0] = MeshData->GetItem(MeshData->Count() - 1)->Distance;
    trial.SplitID[0] = 0;
    trial.Split[0] = b;
    TRMeshData rows;
    if (!generateTrialRows(*this, trial, rows))
        return nullptr;
    const int i = c * b + o;
    if (i >= rows.Count()) {
        MessageService::instance().message(failure, GenerateErrorCaption(),
                                           MsgType::Error, MsgButtons::Ok);
        return nullptr;
    }
    return insertRow(*this, c + 1, *rows.GetItem(i));
}

TRMeshDataItem* TRProject::InsertSectionBetween(double d1, double d2)
{
    int c = 0;
    if (!insideSections(*MeshData, d1, c) || MeshData->GetItem(c)->Distance == d1)
        return nullptr;
    TMeshGenerateInfo trial;
    trial.TwoPointSection = 1;
    trial.SetSplitNum(1);
    trial.SplitP1[0] = d1;
    trial.SplitP2[0] = d2;
    TRMeshData rows;
    if (!generateTrialRows(*this, trial, rows))
        return nullptr;
    if (rows.Count() < 2)
        return nullptr;
    return insertRow(*this, c + 1, *rows.GetItem(1));
}
