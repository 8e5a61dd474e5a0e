// The section operations of the plan controller: pick, hover, insert, delete, the highlights
// and the steps through the project's file snapshots.

#include "TfrmSectionEdit.h"

#include "ColumnSpline.h"
#include "ImageSurface.h"
#include "LangText.h"
#include "MessageService.h"
#include "Rprj.h"
#include "SplitUndoLists.h"
#include "TMeshGenerateInfo.h"
#include "TRCalcData.h"
#include "TRDataUndoItem.h"
#include "TRMeshData.h"
#include "TRProject.h"
#include "TRSurEdit.h"
#include "TfrmDrawMesh_GDI.h"

#include <QPainter>
#include <QToolButton>

namespace {

QString sectionEditText(const char* key)
{
    return GetLangText(QStringLiteral("SectionEdit"), QString::fromLatin1(key));
}

void tell(const char* textKey, const char* captionKey)
{
    MessageService::instance().message(sectionEditText(textKey), sectionEditText(captionKey),
                                       MsgType::Information, MsgButtons::Ok);
}

// The section of the grid row under the pixel; -1 when there is no node or the row belongs to
// no surveyed section while none is current.
int sectionAt(const TRProject& project, int x, int y)
{
    const int node = project.NearestNode(x, y);
    if (node < 0)
        return -1;
    return project.SectionOfGridRow(project.CalcData->Nodes[std::size_t(node)].I - 1);
}

} // namespace

// Sets the undo button (ToolButton87) and the redo button (ToolButton88) together; a missing
// button is skipped.
void TfrmSectionEdit::setUndoRedo(bool undo, bool redo)
{
    if (ToolButton87)
        ToolButton87->setEnabled(undo);
    if (ToolButton88)
        ToolButton88->setEnabled(redo);
}

void TfrmSectionEdit::showLayers(bool on)
{
    for (ImageSurface* layer : {Image1, Image2, Image3})
        layer->setVisible(on);
}

// CurSection must be set first, since HighlightSection(-1) marks whatever section is current. A
// click that finds no section changes nothing and opens no window.
void TfrmSectionEdit::SelectSection(int x, int y)
{
    const int section = sectionAt(*Project, x, y);
    if (section < 0)
        return;
    Project->SurEdit->CurSection = section + 1;
    HighlightSection(-1);
    fireSectionEdited();
    openChartWindow();
}

void TfrmSectionEdit::openChartWindow()
{
    if (!OpenChartWindow)
        return;
    // The window depends on the wizard step; in step 2 it also depends on whether the mesh has
    // been generated. Other steps open nothing.
    switch (WizardStep) {
    case 1: OpenChartWindow(TChartWindow::SurveyEditor); break;
    case 2:
        OpenChartWindow(Project->SurEdit->MeshGenerated ? TChartWindow::CalcViewer
                                                        : TChartWindow::SurveyViewer);
        break;
    case 3:
    case 5:
    case 6: OpenChartWindow(TChartWindow::CalcViewer); break;
    case 4: OpenChartWindow(TChartWindow::CalcEditor); break;
    default: break;
    }
}

// Follows the pointer with the highlight but, unlike SelectSection, does not report an edit or
// open a window. Staying on the current section returns early, which spares a redraw on each mouse
// move.
void TfrmSectionEdit::HoverSection(int x, int y)
{
    if (TfrmDrawMesh_GDI::FlagMode())
        return;
    const int section = sectionAt(*Project, x, y);
    if (section < 0 || section + 1 == Project->SurEdit->CurSection)
        return;
    Project->SurEdit->CurSection = section + 1;
    HighlightSection(-1);
}

void TfrmSectionEdit::PickLine(int x, int y, bool fire)
{
    const int node = Project->NearestNode(x, y);
    if (node < 0)
        return;
    // J counts from 1 and is stored that way; HighlightLine expects an index from 0.
    CurrentLine = Project->CalcData->Nodes[std::size_t(node)].J;
    Project->SurEdit->CurLine = CurrentLine;
    HighlightLine(CurrentLine - 1);
    if (fire)
        fireSectionEdited();
}

// Takes a section index from 0, or -1 for the current one. Outside flag mode the old highlight is
// cleared before the other checks, so mode 0, modes 20 to 23 and an index out of range leave no
// highlight.
void TfrmSectionEdit::HighlightSection(int section)
{
    if (TfrmDrawMesh_GDI::FlagMode())
        return;
    ClearHighlight();
    if (Mode == 0 || (Mode >= 20 && Mode <= 23))
        return;
    if (section == -1)
        section = Project->SurEdit->CurSection - 1;
    const TRCalcData& grid = *Project->CalcData;
    if (section < 0 || section >= Project->MeshData->Count())
        return;
    const int row = Project->GridRowOfSection(section);
    if (row < 0 || row >= grid.NI)
        return;
    // Nodes are numbered row by row with NJ to a row. With NJ = 11, row 3 holds nodes 33 to 43,
    // and the red line joins these two ends.
    const QPoint a = Project->NodeToImagePoint(grid.NJ * row);
    const QPoint b = Project->NodeToImagePoint(grid.NJ * row + grid.NJ - 1);
    {
        // The inner block ends the painter before the layer is updated and shown.
        QPainter painter(&Image3->image());
        painter.setPen(QPen(Qt::red, 3));
        painter.drawLine(a, b);
    }
    Image3->update();
    Image3->raise();
    Image3->show();
}

void TfrmSectionEdit::HighlightLine(int j)
{
    ClearHighlight();
    const TRCalcData& grid = *Project->CalcData;
    if (j < 0 || j >= grid.NJ)
        return;
    std::vector<QPoint> column;
    // Stepping by NJ stays on the same line from row to row: with NJ = 11 and j = 4 the nodes are
    // 4, 15, 26 and so on.
    for (int i = 0; i < grid.NI; ++i)
        column.push_back(Project->NodeToImagePoint(j + grid.NJ * i));
    std::vector<QPoint> curve;
    SplinePolyline(column, curve);
    {
        QPainter painter(&Image3->image());
        painter.setPen(QPen(QColor(0x00, 0xFF, 0x00), 3));
        painter.drawPolyline(curve.data(), int(curve.size()));
    }
    Image3->update();
    Image3->raise();
}

void TfrmSectionEdit::keepView()
{
    // The order is fixed, because redrawInKeptView reads the four corners back by index.
    SavedView = {TfrmDrawMesh_GDI::ImgMin(), TfrmDrawMesh_GDI::ImgMax(), Renderer->ViewRectMin,
                 Renderer->ViewRectMax};
}

// Needs an earlier keepView. The corners are put back before the redraw, so the mesh is drawn in
// the view the user had.
void TfrmSectionEdit::redrawInKeptView()
{
    TfrmDrawMesh_GDI::SetImgRect(SavedView[0], SavedView[1]);
    Renderer->ViewRectMin = SavedView[2];
    Renderer->ViewRectMax = SavedView[3];
    TfrmDrawMesh_GDI::StepZoom() = 1.0;
    ClearMesh();
    RedrawAll();
}

// Hides the layers as well, so a caller that gives up afterwards has to show them again.
void TfrmSectionEdit::SaveView()
{
    keepView();
    showLayers(false);
}

void TfrmSectionEdit::RestoreView()
{
    redrawInKeptView();
    HighlightSection(-1);
    showLayers(true);
}

// Regenerates the grid from the sections and reloads the step copy of it.
void TfrmSectionEdit::regenerate()
{
    // The grid has to be regenerated first, as the copy is then read from calcdata.txt.
    Project->RegenerateGrid(0);
    Project->VerticCalcData->LoadFromFile(Project->ProgramDir + "calcdata.txt");
}

// Inserts one section at the distance under the pixel. SaveView has hidden the layers by the time
// anything can fail, so both early exits call showLayers(true).
void TfrmSectionEdit::InsertAtDistance(int x, int y)
{
    SaveView();
    const double d = Project->DistanceAtPoint(x, y);
    if (d < 0) {
        tell("str3", "str4");
        showLayers(true);
        return;
    }
    TRMeshDataItem* added = Project->InsertSectionAt(d);
    if (!added) {
        // The refused trial may have rewritten the work files: they follow the sections again.
        regenerate();
        fireSectionEdited();
        showLayers(true);
        return;
    }
    // The undo kind is recorded with the new section's index once the insert has succeeded.
    Project->DataUndo->SetKind(1, Project->MeshData->IndexOf(added));
    regenerate();
    fireSectionEdited();
    ClearHighlight();
    // A new edit ends the chance to redo, so the step count is reset and the redo button disabled.
    // The snapshot comes after regenerate, when the grid already contains the new section.
    Project->PlanRedoSteps = 0;
    setUndoRedo(true, false);
    Project->TakeSnapshot();
    Project->WritePreIni();
    ToolButton196Click();
}

// Works over two clicks, told apart by MarkerCount: the first stores its distance and a marker, a
// later one inserts between the stored distance and its own.
void TfrmSectionEdit::InsertBetween(int x, int y)
{
    const double d = Project->DistanceAtPoint(x, y);
    if (d < 0) {
        tell("str3", "str4");
        return;
    }
    const int node = Project->NearestNode(x, y);
    const int nj = Project->CalcData->NJ;
    // Side 2 is the upper half of the line numbers. With nj = 11 the half is 5: J = 7 gives 6 > 5
    // and side 2, J = 6 gives side 1. Without a node it is side 1. The value is worked out anew on
    // each click, so the second click decides.
    InsertSide = node >= 0 && Project->CalcData->Nodes[std::size_t(node)].J - 1 > nj / 2 ? 2 : 1;
    if (MarkerCount == 0) {
        showMarker(0, x, y);
        FirstPickDistance = d;
        MarkerCount = 1;
        return;
    }
    const double first = FirstPickDistance;
    for (int s = 0; s < Project->MeshData->Count(); ++s) {
        const double between = Project->MeshData->GetItem(s)->Distance;
        // The picks may come in either order: with first = 120 and d = 80, a section at 100 is
        // refused by the second half of the test. A section exactly at a pick does not count as
        // between. After a refusal MarkerCount is unchanged, so another second point can be
        // picked.
        if ((first < between && between < d) || (d < between && between < first)) {
            tell("str5", "str4");
            return;
        }
    }
    showMarker(1, x, y);
    SaveView();
    // The side sets the order of the two distances: side 1 passes the first pick first, side 2 the
    // second.
    TRMeshDataItem* added = InsertSide == 1 ? Project->InsertSectionBetween(first, d)
                                            : Project->InsertSectionBetween(d, first);
    if (added)
        Project->DataUndo->SetKind(1, Project->MeshData->IndexOf(added));
    // Runs after a failed insert as well, so that the grid matches the sections again; the
    // snapshot and the undo state are kept for a successful one.
    regenerate();
    fireSectionEdited();
    ClearHighlight();
    if (added) {
        Project->TakeSnapshot();
        Project->PlanRedoSteps = 0;
        setUndoRedo(true, false);
        Project->WritePreIni();
    } else {
        MessageService::instance().message(RprjText("str22"),
                                           GenerateErrorCaption(), MsgType::Error,
                                           MsgButtons::Ok);
    }
    ToolButton196Click();
    // The second pick becomes the stored distance for a later click. Both values are set after
    // ToolButton196Click, so that call cannot overwrite them.
    FirstPickDistance = d;
    ++MarkerCount;
}

void TfrmSectionEdit::DeleteSection(int x, int y)
{
    keepView();   // the layers stay visible
    const int section = sectionAt(*Project, x, y);
    if (section < 0)
        return;
    Project->SurEdit->CurSection = section + 1;
    HighlightSection(-1);
    TRMeshData& sections = *Project->MeshData;
    // Two sections are the least that is kept. By now the clicked section is already current and
    // highlighted, even though nothing is deleted.
    if (sections.Count() == 2)
        return;
    const MsgResult answer = MessageService::instance().message(
        sectionEditText("str6"), sectionEditText("str7"), MsgType::Confirmation,
        MsgButtons::YesNo);
    if (answer == MsgResult::Yes) {
        TMeshGenerateInfo& info = *Project->SurEdit->GenerateInfo;
        // The last range ends at the last surveyed section; the shift below follows the delete.
        if (!info.SplitID.empty())
            info.SplitID.back() = sections.Count();
        const int index = Project->SurEdit->CurSection - 1;
        // The index is taken before the delete, and the shift of the split ranges needs the same
        // index afterwards.
        sections.Delete(index);
        info.ShiftSplitIDsDown(index);
        Project->SurEdit->Modified = true;
        sections.Modified = true;
        // Index 1 is raised to 2 before the split ranges are pushed, so they are filed under 3 in
        // that case; an index of 4 files them under 5. The push follows the shift and therefore
        // stores the ranges for the reduced list.
        if (Project->SnapshotIndex == 1)
            Project->SnapshotIndex = 2;
        PushSplitIDUndo(info.SplitID, Project->SnapshotIndex + 1);
        Project->RegenerateGrid(0);
        fireSectionEdited();
        Project->TakeSnapshot();
        Project->PlanRedoSteps = 0;
        setUndoRedo(true, false);
        Project->WritePreIni();
        // Uses the view kept at the top of the method, before the question was asked.
        redrawInKeptView();
        SetMode(0);
        Image1->unsetCursor();
    }
    // Reached after either answer. On No it just removes the highlight and reports the section
    // that became current.
    ClearHighlight();
    fireSectionEdited();
    ToolButton196Click();
}

// Steps one snapshot back and counts it in PlanRedoSteps, which is how ToolButton88Click knows how
// many steps can be repeated.
void TfrmSectionEdit::ToolButton87Click()
{
    Project->SnapshotBack();
    HighlightSection(-1);
    ++Project->PlanRedoSteps;
    if (Project->StepFirstSnapshot == 0)
        Project->StepFirstSnapshot = 1;
    // Undo stops one above the first snapshot: with StepFirstSnapshot = 1 the button goes grey on
    // reaching index 2.
    if (Project->SnapshotIndex == Project->StepFirstSnapshot + 1)
        setUndoRedo(false, true);
    else
        setUndoRedo(true, true);
    Project->WritePreIni();
}

// Repeats one undone step. When the count reaches 0 there is nothing left to repeat and the button
// is disabled.
void TfrmSectionEdit::ToolButton88Click()
{
    if (ToolButton87)
        ToolButton87->setEnabled(true);
    Project->SnapshotForward();
    HighlightSection(-1);
    --Project->PlanRedoSteps;
    if (Project->PlanRedoSteps == 0 && ToolButton88)
        ToolButton88->setEnabled(false);
    Project->WritePreIni();
}
