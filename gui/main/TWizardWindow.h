#pragma once

// What the step wizard asks of a cross-section window after a step change: rebuild its layers,
// working copy and undo list from the project, or only empty its undo list. A window of the
// start-up table that needs this implements it; the wizard finds it in TFormSet by class name
// and leaves every other window (a placeholder among them) alone.
class TWizardWindow {
public:
    virtual ~TWizardWindow() = default;
    virtual void FormCreate() = 0;
    virtual void UndoClear() {}
};
