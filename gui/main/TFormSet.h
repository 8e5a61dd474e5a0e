#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QWidget;
class TCaseRunSeam;
class TChartWindowsSeam;
class TViewWindowsSeam;
class TMainParts;
class TSectionEditorSeam;
class TfrmAboutBox;
class TfrmCalcAdd;
class TfrmCalcPlugIn;
class TfrmCompCase;
class TfrmCompDlg;
class TfrmOutCase;
class TfrmDispAdd;
class TfrmDispPlugIn;
class TfrmMain;
class TfrmNewDlg;
class TfrmOpenZip;
class TfrmOutDataSet;
class TfrmProjectInfo;

// The 35 windows that live for the whole run, created in their fixed order and hidden; the
// windows of other folders come from the parts factory. Owned by the program body; freed
// when the program ends, in the reverse order.
class TFormSet {
public:
    explicit TFormSet(TMainParts& parts);
    ~TFormSet();
    TFormSet(const TFormSet&) = delete;
    TFormSet& operator=(const TFormSet&) = delete;

    // The class names in creation order.
    static const QStringList& ClassOrder();

    // Every window in creation order (the main window first).
    const std::vector<QWidget*>& Windows() const { return m_windows; }
    // The window of a class of the table, or nullptr.
    QWidget* Form(const QString& className) const;

    TfrmMain* frmMain = nullptr;
    TfrmProjectInfo* frmProjectInfo = nullptr;
    TfrmCalcPlugIn* frmCalcPlugIn = nullptr;
    TfrmDispPlugIn* frmDispPlugIn = nullptr;
    TfrmCalcAdd* frmCalcAdd = nullptr;
    TfrmDispAdd* frmDispAdd = nullptr;
    TfrmNewDlg* frmNewDlg = nullptr;
    TfrmCompDlg* frmCompDlg = nullptr;
    TfrmOutCase* frmOutCase = nullptr;
    TfrmCompCase* frmCompCase = nullptr;
    TfrmAboutBox* frmAboutBox = nullptr;
    TfrmOpenZip* frmOpenZip = nullptr;
    TfrmOutDataSet* frmOutDataSet = nullptr;
    TSectionEditorSeam* SectionEditor = nullptr;
    TCaseRunSeam* CaseRun = nullptr;
    // The survey-section viewer and the computational-section editor and viewer; null while
    // they are placeholders.
    TChartWindowsSeam* ChartWindows = nullptr;
    // The longitudinal, bird's-eye and data views and their dialogs; null while placeholders.
    TViewWindowsSeam* ViewWindows = nullptr;

private:
    QWidget* create(TMainParts& parts, const QString& className);

    std::vector<QWidget*> m_windows;
    std::vector<std::unique_ptr<QWidget>> m_owned;
    std::unique_ptr<TSectionEditorSeam> m_sectionEditor;
    std::unique_ptr<TCaseRunSeam> m_caseRun;
    std::unique_ptr<TChartWindowsSeam> m_chartWindows;
    std::unique_ptr<TViewWindowsSeam> m_viewWindows;
};
