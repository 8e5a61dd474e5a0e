#pragma once

#include "TMainParts.h"

// The parts of VekS as built now: each window or controller of another folder gets its
// adapter line here when it lands; until then a named placeholder stands in.
class TVeksParts : public TMainParts {
public:
    void InstallPlotDocument() override;
    QWidget* CreateForm(const QString& className) override;
    std::unique_ptr<TPlanViewSeam> CreatePlanView() override;
    std::unique_ptr<TSectionEditorSeam> CreateSectionEditor() override;
    std::unique_ptr<TCaseRunSeam> CreateCaseRun() override;
    std::unique_ptr<TChartWindowsSeam> CreateChartWindows(const TFormSet& forms) override;
    std::unique_ptr<TViewWindowsSeam> CreateViewWindows(const TFormSet& forms) override;
};
