/*
 * Implements the plan view seam without a view: each command appends a text entry to Calls, so the
 * list shows what was asked and in which order. Mode and section numbers become part of the entry,
 * while the two getters return null and record nothing. AttachChartWindows, AttachViewWindows and
 * CloseAttrWindows are not overridden, so they run the seam's empty defaults and leave no entry.
 */
#pragma once

#include "TPlanViewSeam.h"

#include <QStringList>

// The plan view until its window lands: records what the main window asked of it.
class TPlanViewPlaceholder : public TPlanViewSeam {
public:
    void Bind(TfrmMain&, TRProject&) override { Calls << "Bind"; }
    PlanTransform* Transform() override { return nullptr; }
    void SwitchEditMode(uint8_t mode) override { Calls << QStringLiteral("Mode%1").arg(mode); }
    void SetMode(int mode) override { Calls << QStringLiteral("SetMode%1").arg(mode); }
    void ShowPlan() override { Calls << "ShowPlan"; }
    void RedrawGrid() override { Calls << "RedrawGrid"; }
    void DropBackImageCache() override { Calls << "DropBackImageCache"; }
    void Resized(int, int) override { Calls << "Resized"; }
    void ClearMesh() override { Calls << "ClearMesh"; }
    void HighlightSection(int section) override
    {
        // Section -1 is recorded as "HighlightSection-1".
        Calls << QStringLiteral("HighlightSection%1").arg(section);
    }
    void ViewFlag() override { Calls << "ViewFlag"; }
    void AttachSurveyEditor(TSectionEditorSeam*) override { Calls << "AttachSurveyEditor"; }
    TDrawLayerSeam* DrawLayer() override { return nullptr; }
    void ResetTools() override { Calls << "ResetTools"; }
    bool DivisionCommand() override
    {
        Calls << "DivisionCommand";
        // False tells the caller that no division command ran, although the request is recorded.
        return false;
    }
    void ClearRegenerationUndo() override { Calls << "ClearRegenerationUndo"; }
    void ResetAttributeUndo() override { Calls << "ResetAttributeUndo"; }
    void MarkAttributesStale() override { Calls << "MarkAttributesStale"; }

    QStringList Calls;
};
