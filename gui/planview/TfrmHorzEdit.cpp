/*
 * Turns tool bar clicks into plan modes, grid regenerations and zoom steps. A section tool only
 * sets a mode on the plan; the finished edit comes back through the callback hooked in Show, which
 * marks the data modified and refreshes the other views. A regeneration restores the work files,
 * rebuilds and reloads the grid and takes a snapshot, and undo and redo then move between
 * snapshots while counters in the project drive the two buttons. Zoom is shared between the
 * renderer's step and total and the survey editor's percentage. The controls must be assigned
 * before BindHandlers, and the project and plan before a click arrives.
 */
#include "TfrmHorzEdit.h"

#include "LangText.h"
#include "MessageService.h"
#include "SnapshotFolder.h"
#include "TRCalcData.h"
#include "TRMeshData.h"
#include "TRProject.h"
#include "TRSurEdit.h"
#include "TfrmDrawMesh_GDI.h"
#include "TfrmMakeSectionHor.h"
#include "TfrmSectionEdit.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

// The regeneration counters keep the project's names: StepFirstSnapshot counts regenerations,
// DivideUndoSteps those that can be undone and DivideRedoSteps the undone ones.

namespace {

// Checking a button from code does not emit clicked, so the tool's handler does not run and the
// plan's mode stays as it is.
void press(QToolButton* button)
{
    if (button)
        button->setChecked(true);
}

void enable(QToolButton* button, bool on)
{
    if (button)
        button->setEnabled(on);
}

// Fifteen significant digits hide the last-bit rounding left by repeated factors of 1.2, and whole
// values stay short: 120 gives "120 %".
QString scaleText(double scale)
{
    return QString::number(scale, 'g', 15) + QStringLiteral(" %");
}

} // namespace

TfrmHorzEdit::TfrmHorzEdit(QObject* parent) : QObject(parent) {}

// Call once: a second call would connect each button again, and one click would then run its
// handler twice, moving two snapshots on an undo. A null button is skipped.
void TfrmHorzEdit::BindHandlers()
{
    const std::pair<QToolButton*, void (TfrmHorzEdit::*)()> clicks[] = {
        {ToolButton3, &TfrmHorzEdit::ToolButton3Click},
        {ToolButton4, &TfrmHorzEdit::ToolButton4Click},
        {ToolButton5, &TfrmHorzEdit::ToolButton5Click},
        {ToolButton6, &TfrmHorzEdit::ToolButton6Click},
        {ToolButton10, &TfrmHorzEdit::ToolButton10Click},
        {ToolButton9, &TfrmHorzEdit::ToolButton9Click},
        {ToolButton18, &TfrmHorzEdit::ToolButton18Click},
        {ToolButton13, &TfrmHorzEdit::ToolButton13Click},
        {ToolButton12, &TfrmHorzEdit::ToolButton12Click},
        {ToolButton11, &TfrmHorzEdit::ToolButton11Click},
    };
    for (const auto& [button, handler] : clicks)
        if (button)
            connect(button, &QToolButton::clicked, this, handler);
    if (!ComboBox1)
        return;
    // Keeps Enter from adding typed percentages to the list, whose first entry has a special
    // meaning in ComboBox1Select.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    connect(ComboBox1, &QComboBox::activated, this, &TfrmHorzEdit::ComboBox1Select);
    if (QLineEdit* edit = ComboBox1->lineEdit())
        edit->installEventFilter(this);
}

bool TfrmHorzEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Return and Enter apply the typed value and go no further. Printable keys other than digits
    // and the point are swallowed; keys without printable text, such as arrows and Backspace, pass
    // on to the line edit.
    if (event->type() == QEvent::KeyPress && ComboBox1 && watched == ComboBox1->lineEdit()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            ComboBox1Select();
            return true;
        }
        const QString text = key->text();
        if (!text.isEmpty() && text.front().isPrint() && !ComboBox1KeyPress(text.front()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

bool TfrmHorzEdit::ComboBox1KeyPress(QChar key)
{
    return key.isDigit() || key == QChar('.') || key == QChar('\b');
}

void TfrmHorzEdit::Show()
{
    HookViews();
    ShowZoom();
}

void TfrmHorzEdit::HookViews()
{
    // The callback holds a bare pointer to this object, which must therefore live as long as the
    // plan may call it.
    if (Plan)
        Plan->OnSectionEdited = [this](QObject* sender) { SectionEdited(sender); };
}

void TfrmHorzEdit::Close()
{
    press(ToolButton3);
    if (Plan)
        Plan->SetMode(0);
}

void TfrmHorzEdit::ShowZoom()
{
    if (ComboBox1)
        ComboBox1->setEditText(scaleText(Project->SurEdit->HorzScale));
}

void TfrmHorzEdit::FireUndoCtrl(int Typ)
{
    if (OnUndoCtrl)
        OnUndoCtrl(this, Typ);
}

// Modes 1 and 2 only refresh the views. Modes 3 to 5 change the sections, so they also report an
// undo step, of type 1 for mode 3 and type 2 for modes 4 and 5, then check the select tool and
// mark the mesh modified.
void TfrmHorzEdit::SectionEdited(QObject*)
{
    Project->SurEdit->Modified = true;
    // Copied first, so that RefreshViews gets the mode the edit was made in even if the plan calls
    // below change it.
    const uint8_t mode = Plan->Mode;
    if (mode == 1 || mode == 2) {
        if (RefreshViews)
            RefreshViews(mode);
        return;
    }
    if (mode < 3 || mode > 5)
        return;
    FireUndoCtrl(mode == 3 ? 1 : 2);
    press(ToolButton3);
    Plan->ClearHighlight();
    Plan->RestoreView();
    if (RefreshViews)
        RefreshViews(mode);
    Project->MeshData->Modified = true;
}

void TfrmHorzEdit::SurveyParamChanged(QObject*)
{
    if (RefreshViews)
        RefreshViews(1);
    Plan->HighlightSection(-1);
}

void TfrmHorzEdit::ToolButton3Click()
{
    Plan->SetMode(1);
}

void TfrmHorzEdit::ToolButton4Click()
{
    Plan->SetMode(2);
}

void TfrmHorzEdit::ToolButton5Click()
{
    Plan->ResetTools();
    // Saved before SetMode, which would otherwise have replaced the mode to return to.
    Plan->PreviousMode = Plan->Mode;
    Plan->SetMode(3);
}

void TfrmHorzEdit::ToolButton6Click()
{
    Plan->ResetTools();
    Plan->PreviousMode = Plan->Mode;
    Plan->SetMode(5);
}

void TfrmHorzEdit::ToolButton10Click()
{
    Plan->PreviousMode = Plan->Mode;
    Plan->SetMode(4);
}

// The work files come back from the first snapshot and the step copy: all three are copied
// beside their targets first and replace them only when every copy was written.
bool TfrmHorzEdit::restoreWorkFiles()
{
    TRProject& p = *Project;
    if (p.TempDir.isEmpty())
        p.TempDir = SnapshotFolder::path();
    // WorkDir, ProgramDir and DataDir are joined to file names without a separator, so they must
    // end in a slash; TempDir must not need one.
    const QString work = p.WorkDir.isEmpty() ? p.ProgramDir : p.WorkDir;
    const QString step = p.DataDir + QStringLiteral("DivideIni/");
    const std::pair<QString, QString> files[] = {
        {p.TempDir + QStringLiteral("/calcdata0.csv"), work + QStringLiteral("calcdata.csv")},
        {step + QStringLiteral("calcdata.txt"), work + QStringLiteral("calcdata.txt")},
        {step + QStringLiteral("Surface.csv"), work + QStringLiteral("Surface.csv")},
    };
    auto fail = [](const QString& path) {
        ShowError(GetLangText(QStringLiteral("HorzEdit"), QStringLiteral("str1")) +
                      QLatin1Char('\n') + path,
                  GetLangText(QStringLiteral("HorzEdit"), QStringLiteral("str2")));
        return false;
    };
    // All sources are checked before anything is written, so a missing one leaves the work files
    // untouched.
    for (const auto& [source, target] : files)
        if (!QFileInfo(source).isFile())
            return fail(source);
    const QString part = QStringLiteral(".restore");
    for (const auto& [source, target] : files) {
        QFile::remove(target + part);
        if (!p.CopyFile(source, target + part)) {
            for (const auto& [s, t] : files)
                QFile::remove(t + part);
            return fail(target);
        }
    }
    for (const auto& [source, target] : files) {
        // QFile::rename does not overwrite an existing file, so the old target has to go first.
        QFile::remove(target);
        if (!QFile::rename(target + part, target))
            return fail(target);
    }
    p.MeshData->LoadFromFile(work + QStringLiteral("Surface.csv"), 0);
    p.CalcData->LoadFromFile(work + QStringLiteral("calcdata.txt"));
    return true;
}

void TfrmHorzEdit::reloadGrids()
{
    TRProject& p = *Project;
    p.MeshData->Clear();
    p.MeshData->Modified = false;
    p.LoadAttrDefs();
    p.LoadVerticAttrDefs();
    const QString grid = p.ProgramDir + QStringLiteral("calcdata.txt");
    const QString edges = p.DataDir + QStringLiteral("LineParameter.dat");
    p.MeshData->LoadFromFile(p.ProgramDir + QStringLiteral("Surface.csv"), 0);
    // Cleared again after the load, so the freshly read grid counts as unmodified whatever loading
    // did to the flag.
    p.MeshData->Modified = false;
    for (TRCalcData* data : {p.CalcData.get(), p.VerticCalcData.get()}) {
        data->LoadFromFile(grid);
        // The edge attributes are optional; without the file both grids keep what loading the grid
        // gave them.
        if (QFileInfo(edges).isFile())
            data->LineAttr.LoadFromFile(edges);
    }
}

// Mode 3 also refreshes an open survey-section editor; the mode is set back without the side
// effects of setting a mode.
void TfrmHorzEdit::repaintInInsertMode()
{
    Plan->PreviousMode = Plan->Mode;
    Plan->Mode = 3;
    // A step of 1 keeps this repaint from applying the last zoom step again.
    TfrmDrawMesh_GDI::StepZoom() = 1.0;
    Plan->RedrawAll();
    Plan->Mode = Plan->PreviousMode;
}

// A cancelled dialog or a failed restore returns before the counters change. The snapshot comes
// after the reload so that it follows the new grid, and a new regeneration discards the undone
// ones by zeroing the redo count.
void TfrmHorzEdit::ToolButton9Click()
{
    MakeSectionHor->Project = Project;
    MakeSectionHor->Plan = Plan;
    MakeSectionHor->FormShow();
    if (MessageService::instance().runModal(*MakeSectionHor) != QDialog::Accepted)
        return;
    if (!restoreWorkFiles())
        return;
    TRProject& p = *Project;
    p.RegenerateGrid(0);
    reloadGrids();
    repaintInInsertMode();
    p.TakeSnapshot();
    ++p.StepFirstSnapshot;
    ++p.DivideUndoSteps;
    p.DivideRedoSteps = 0;
    p.SurEdit->MeshGenerated = true;
    enable(ToolButton18, p.SnapshotIndex > 1);
    enable(ToolButton13, false);
}

void TfrmHorzEdit::ToolButton18Click()
{
    TRProject& p = *Project;
    // Tested before the count drops: with 1 step left this click uses it and the button goes off,
    // while with 3 left it stays on and the counts become 2 to undo and 1 more to redo.
    enable(ToolButton18, p.DivideUndoSteps != 1);
    enable(ToolButton13, true);
    p.SnapshotBack();
    ++p.DivideRedoSteps;
    --p.DivideUndoSteps;
}

void TfrmHorzEdit::ToolButton13Click()
{
    TRProject& p = *Project;
    enable(ToolButton18, true);
    p.SnapshotForward();
    --p.DivideRedoSteps;
    ++p.DivideUndoSteps;
    p.SurEdit->MeshGenerated = true;
    // Here the count has already dropped, so zero means the last undone regeneration is back.
    if (p.DivideRedoSteps == 0)
        enable(ToolButton13, false);
}

// The order matters: ComboBox1Select reads the percentage from the box, so ShowZoom must write the
// new one there first.
void TfrmHorzEdit::zoomed()
{
    ShowZoom();
    ComboBox1Select();
    Plan->RedrawAll();
    Plan->HighlightSection(-1);
}

// A step past the 1000-fold limit is refused whole: the view and its percentage stay as they
// were and the next repaint applies no step.
void TfrmHorzEdit::ToolButton12Click()
{
    TfrmDrawMesh_GDI& r = *Plan->Renderer;
    TRSurEdit& view = *Project->SurEdit;
    // Tested before any change: a total of 800 goes to 960, but 900 would reach 1080 and is
    // refused.
    if (r.TotalZoom * 1.2 > 1000) {
        TfrmDrawMesh_GDI::StepZoom() = 1.0;
        return;
    }
    TfrmDrawMesh_GDI::StepZoom() = 1.2;
    r.TotalZoom *= 1.2;
    view.HorzScale *= 1.2;
    zoomed();
}

// Zoom out divides the total by the same 1.2 that zoom in multiplies, so that in and out
// return to the same view and percentage.
void TfrmHorzEdit::ToolButton11Click()
{
    TfrmDrawMesh_GDI& r = *Plan->Renderer;
    TRSurEdit& view = *Project->SurEdit;
    TfrmDrawMesh_GDI::StepZoom() = 1 / 1.2;
    r.TotalZoom /= 1.2;
    if (view.HorzScale < 0)
        view.HorzScale = 0;
    view.HorzScale /= 1.2;
    if (r.TotalZoom < 0.01)
        r.TotalZoom = 0.01;
    zoomed();
}

// Stores the box's text as the percentage: "150" becomes 150 and the box shows "150 %". The first
// list entry stores -1 instead of a number. Text that is no number, or a value below 1, leaves the
// percentage alone and puts the old text back.
void TfrmHorzEdit::ComboBox1Select()
{
    if (!ComboBox1)
        return;
    TRSurEdit& view = *Project->SurEdit;
    const QString box = ComboBox1->currentText();
    const bool fit = ComboBox1->count() > 0 && box == ComboBox1->itemText(0);
    QString value = QStringLiteral("-1");
    if (!fit) {
        value = box;
        if (box.endsWith(QLatin1Char('%')))
            value.chop(1);
        else
            ComboBox1->setEditText(box + QStringLiteral(" %"));
    }
    const double old = view.HorzScale;
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    if (!ok) {
        view.HorzScale = old;
        ComboBox1->setEditText(scaleText(old));
        return;
    }
    if (number < 1 && !fit) {
        ComboBox1->setEditText(scaleText(old));
        return;
    }
    view.HorzScale = number;
}
