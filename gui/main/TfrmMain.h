#pragma once

#include <QImage>
#include <QMainWindow>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>

class FileDialogTexts;
class ImageSurface;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollBar;
class QSlider;
class QSpinBox;
class QTimer;
class QToolBar;
class QToolButton;
class TFormSet;
class TMainParts;
class TPlanViewSeam;
class TRProject;
class TVeksPlugin;

// The main window of VekS: the title screen, the plan view's drawing area, the tool bars and
// the hidden menus whose items the tool buttons and the wizard call. It owns the one project
// and, from its first show, the plan view. The program body creates it first of the windows.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(TMainParts& parts);
    ~TfrmMain() override;

    TRProject& Project() { return *m_project; }
    void SetForms(TFormSet* forms) { m_forms = forms; }
    TFormSet* Forms() const { return m_forms; }
    // The program's arguments without the program itself.
    QStringList CommandLine;
    // Set when the program was told to end (start-up refused, no engine, exit).
    bool Ended = false;
    TPlanViewSeam* PlanView() const { return m_plan.get(); }

    // Lifecycle.
    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void FormResize();

    // Project commands; a command given no sender runs as another command's last step.
    void New1Click();
    void Open1Click(QObject* Sender);
    bool Save1Click();
    bool SaveAs1Click();
    void Property1Click();
    void N20Click();
    void Exit1Click();
    void mSerfaceInputClick();

    // Modes and views.
    void SwitchEditMode(uint8_t Mode);
    void mSectionMakeClick();
    void mAttrInputClick();
    void mBackImageClick();
    void mSectionEditClick();
    // The plan controller's close-return: the plan command is no longer checked.
    void PlanEditClosed();
    void ComboBox4Change();
    void ToolButton63Click();

    // Tools, help and association.
    void EngineOption1Click();
    void OutputOption1Click(QObject* Sender);
    void EditOption1Click(QObject* Sender);
    void N3D2Click(int tool);
    void About1Click();
    void HelpTop1Click();
    void mProjectLinkClick();

    // Title screen and guide band.
    void ShowTitleScreen();
    void DrawTitleText();
    void ShowStep(int step);
    void DrawGuide();
    void Label1MouseEnter();
    void Label1MouseLeave();
    void Label2MouseEnter();
    void Label2MouseLeave();
    void Label3MouseEnter();
    void Label3MouseLeave();

    // The step wizard, its bottom buttons and pop-ups, the title entries and the modes
    // (TfrmMainWizard.cpp, TfrmMainSteps.cpp).
    void HideAllTools();
    // Shows or hides a tool button where it sits (on its tool bar).
    void ShowButton(int number, bool shown);
    void DrawGuide(const QString& title, const QString& text, int icon);
    void DrawCover();
    bool MakeStepSnapshot(const QString& name);
    void BBtNextClick();
    void BBtnBackClick();
    void BBtnMenuClick();
    void BBtnModeClick();
    void BBtnViewerClick();
    void BBtnEndClick();
    void Label1Click();
    void Label2Click();
    void Label3Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void N15Click();
    void N18Click();
    void N31Click(QObject* Sender = nullptr);
    void N32Click();
    void ShowLayerMode();
    void ShowBackImageTools();
    void mCompLogClick();
    void Timer1Timer();
    void mCompDataSaveClick();
    // Unpacking and opening an archive (TfrmMainArchive.cpp). UnzipProject unpacks ZipFile
    // into UnzipFolder and gives the project file it wrote (empty: none, or refused).
    QString UnzipProject();
    QStringList FindProjectFiles(const QString& folder) const;
    void OpenProjectPath(const QString& path);
    // While false, the screen of step 2 opens the division dialog at once.
    bool SkipDivisionDialog = false;

    // Places of the annotation layer and the case runner.
    void Exit2Click();
    // The annotation layer: its files, its text entry and its mode.
    bool SaveDrawData(const QString& path);
    void LoadDrawData(const QString& path);
    void EndTextInput();
    void mDrawEditClick();
    void ShowLayerToolBar();
    void LockForRun();
    void TimerXTimer();
    void Timer4Timer();
    void Timer5Timer();
    void mCompCaseClick();
    void mCompDlgClick();
    void N3D1Click(int tool);

    void ClearDataFolder(const QString& Folder);
    void ViewerClosed(QWidget* Window);

    // The chart windows (TfrmMainSectionViews.cpp): their binding at the first show, the reset
    // of one by class name ("TfrmYokodanView", "TfrmCalcdataEdit", "TfrmCalcdataView"), the
    // computational-section editor's undo reset, and the reset of all three after Open.
    void BindChartWindows();
    void BindViewWindows();
    // The data views (TfrmMainSectionViews.cpp): their menu commands, close returns and the
    // options command.
    void mLengViewClick();
    void mOverViewClick();
    void mSerfaceViewClick();
    void mDmPointViewClick();
    void Option1Click();
    void LengViewClosed();
    void OverViewClosed();
    void SerfaceViewClosed();
    void DmPointViewClosed();
    void ChartFormCreate(const QString& className);
    void CalcdataEditUndoClear();
    void ResetChartWindows();

    // State.
    QList<QWidget*> ViewerList;
    bool DrawDataChanged = false;
    uint8_t EditSubMode = 0;
    bool SectionLockOn = false;
    QString SystemSettingsPath;
    QImage HoverPicture;   // jpg_Image/bbblue.jpg
    QImage PlainPicture;   // jpg_Image/bbgrey.jpg

    // Menus (every top-level item hidden; the items act through tool buttons and calls).
    QMenuBar* MainMenu1;
    QMenu *File1, *N1, *Show1, *N2, *N3, *Tool1, *Help1;
    QAction *New1, *Open1, *Save1, *SaveAs1, *Property1, *Exit1;
    QAction *mVerDivide, *mSerfaceInput, *mSectionMake, *mBackImage, *mSerfaceEdit, *mObjectEdit,
        *mAttrInput, *mCompCase, *mCompDlg, *mSectionEdit, *mPointEdit, *mLengView, *mOverView,
        *mSerfaceView, *mDmPointView, *mDrawEdit;
    QAction *N16, *N1Separator;
    QAction *EngineOption1, *OutputOption1, *EditOption1, *About1, *HelpTop1, *mProjectLink;
    QAction* Option1;
    QMenu *PopupMenu1, *PopupMenu2, *PopupMenu3, *PopupMenu4, *PopupMenu5;
    QAction *N20, *SaveAs2, *Exit2, *N37, *N38, *N39, *GoTo2, *N40, *Delete2;
    QAction *GoTo1, *N28, *Delete1, *Font1, *N36;
    QAction *N17, *N18, *N19, *N15, *N24, *N25, *N26, *Help2, *About2, *N29, *N31, *N32;
    QAction *mCompLog, *mCompDataSave;
    QMenu *N22, *POST1, *POST2;
    QPushButton *SpeedButton1, *SpeedButton2, *SpeedButton3;

    // Tool bars; every button by its number (ToolButton6 is ToolButton(6)).
    QToolBar *ToolBar1, *ToolBar2, *ToolBar3, *ToolBar4, *ToolBar5, *ToolBar6, *ToolBar7;
    QToolButton* ToolButton(int number) const;
    QToolButton *ToolButtonb28, *ToolButtonX28;
    QComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7;
    QSpinBox *UpDown1, *UpDown2, *UpDown3, *UpDown4, *UpDown5;
    QSlider* TrackBar1;
    QFrame* Panel1;

    // The drawing area: layers from the bottom up, the title picture and the markers.
    QFrame* Panel2;
    ImageSurface *Image1, *Image2, *Image3, *Image8, *Image4, *Image6;
    ImageSurface *imgSurface1, *imgSurface2, *imgSurface3;
    ImageSurface *imgBackImg1, *imgBackImg2, *imgBackImg3, *imgCursor;
    ImageSurface* ImageFlag[10];
    QScrollBar *HorzScrollBar, *VertScrollBar;

    // Title-screen entries, guide band, bottom buttons.
    QLabel *Label1, *Label2, *Label3;
    ImageSurface *Image10, *Image9, *Image7;
    QFrame *Panel3, *Panel4, *Panel5;
    ImageSurface* Image5;
    QPushButton *BBtnMenu, *BBtnMode, *BBtnViewer, *BBtnSave, *BBtnBack, *BBtNext, *BBtnEnd;

    QTimer *Timer1, *Timer2, *Timer4, *Timer5, *TimerX;
    FileDialogTexts *OpenCommentDialog1, *SaveDialog1, *SaveDialog2, *OpenDialog2,
        *OpenPictureDialog1, *SavePictureDialog1;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolBars();
    void buildDrawingArea();
    void buildBottom();
    void connectHandlers();
    QToolButton* addButton(QToolBar* bar, int number);
    QAction* addItem(QMenu* menu, const char* name);
    QString MainText(int n) const;
    void setDataCommandsEnabled(bool on);
    void releaseCheckButtons(std::initializer_list<int> numbers);
    void closeViews();
    void openView(const char* className, QAction* item);
    void endProgram();
    bool askSaveChanges(const QString& secondLine);
    void saveWorkFiles();
    bool saveAsCopy(const QString& target);
    bool runEngineList();
    void showToolList(int firstKey, TVeksPlugin* list);
    void rebuildToolMenu(QMenu* menu, QAction* after, bool results);
    void openCommon(const QString& title);
    // Asks before opening again the project the window shows; true to go on.
    bool confirmReopen(const QString& path);
    // Reads the project file after the reopen question; false when it was not read (refused,
    // cancelled or no project).
    bool readProject(const QString& path);
    // After a project was read: its engine chosen and its zoom shown; false when it has no
    // sections.
    bool settleOpened();
    void leaveProject();
    void drawHover(ImageSurface* image, bool hover);
    // The wizard's own parts (TfrmMainWizard.cpp, TfrmMainSteps.cpp).
    void buildWizard();
    void showSlotBar(QToolBar* bar);
    void setEndShown(bool shown);
    void placeStepButtons(bool backShown, bool backEnabled, bool endShown);
    void closeChartWindows();
    void runDivisionDialog();
    void showStepScreen(int step);
    void forwardFromStep1();
    void forwardFromStep2();
    void forwardFromStep3();
    void forwardFromStep4();
    void forwardFromStep5();
    void backToStep(int step);
    void backFromStep6();
    void reloadWorkFiles();
    void restoreStepFiles(const QString& folder, int snapshot, bool toSnapshot);
    void popupBelow(QMenu* menu, QWidget* button);
    QString m_logFile;   // the log the log command last showed

    std::unique_ptr<TRProject> m_project;
    TMainParts& m_parts;
    TFormSet* m_forms = nullptr;
    std::unique_ptr<TPlanViewSeam> m_plan;
    std::map<int, QToolButton*> m_buttons;
    QStringList m_texts;          // main str1 .. str34, fetched at creation and first show
    QString m_newProjectPath;     // the file chosen by New
    bool m_shown = false;
    bool m_firstShowDone = false;
    bool m_closed = false;   // the close work ran
};
