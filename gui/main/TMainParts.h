#pragma once

#include "TChartWindowsSeam.h"
#include "TViewWindowsSeam.h"

#include <QString>
#include <memory>

class QWidget;
class TCaseRunSeam;
class TFormSet;
class TPlanViewSeam;
class TSectionEditorSeam;

// The factory of everything the main window reaches in other folders: the windows of other
// issues by class name, the plan view, the survey-section editor and the case runner. The
// program body implements it; tests give recording doubles.
class TMainParts {
public:
    virtual ~TMainParts() = default;

    // Installs the plot document factory; runs before the project exists.
    virtual void InstallPlotDocument() = 0;

    // A window of the start-up table by its class name ("TfrmCompDlg"); owned by the caller.
    virtual QWidget* CreateForm(const QString& className) = 0;
    virtual std::unique_ptr<TPlanViewSeam> CreatePlanView() = 0;
    virtual std::unique_ptr<TSectionEditorSeam> CreateSectionEditor() = 0;
    virtual std::unique_ptr<TCaseRunSeam> CreateCaseRun() = 0;
    // The seam over the chart windows of the window set, made once they exist; none where
    // they are placeholders.
    virtual std::unique_ptr<TChartWindowsSeam> CreateChartWindows(const TFormSet& forms)
    {
        (void)forms;
        return nullptr;
    }
    // The seam over the data views and their dialogs; none where they are placeholders.
    virtual std::unique_ptr<TViewWindowsSeam> CreateViewWindows(const TFormSet& forms)
    {
        (void)forms;
        return nullptr;
    }
};
