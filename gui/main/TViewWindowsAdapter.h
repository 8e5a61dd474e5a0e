#pragma once

#include "TViewWindowsSeam.h"

class TFormSet;
class TPlanViewSeam;
class TfrmDmPointView;
class TfrmLengView;
class TfrmOverView;
class TfrmRotSet;
class TfrmScaleSet;
class TfrmSerfaceView;
class TfrmVeksOption;

// The views of the river data and their dialogs of the window set behind the main window's
// seam. The windows belong to the window set; a placeholder in a window's place is left out.
class TViewWindowsAdapter : public TViewWindowsSeam {
public:
    explicit TViewWindowsAdapter(const TFormSet& forms);

    void Bind(TRProject& project, std::function<void(const QString&)> closed,
              std::function<QImage()> planPicture, TPlanViewSeam* plan) override;
    bool Open(const QString& className, const QString& caption) override;
    bool IsOpen(const QString& className) override;
    void SelectSection(int n) override;
    void ShowData() override;
    void ShowProfile() override;
    void Refresh() override;
    void RunOptions() override;

private:
    QWidget* Window(const QString& className) const;
    void FillAndDraw(const QString& className);

    TRProject* m_project = nullptr;
    TfrmLengView* m_lengView;
    TfrmOverView* m_overView;
    TfrmSerfaceView* m_serfaceView;
    TfrmDmPointView* m_dmPointView;
    TfrmScaleSet* m_scaleSet;
    TfrmRotSet* m_rotSet;
    TfrmVeksOption* m_option;
};
