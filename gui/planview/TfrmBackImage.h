#pragma once

#include <QObject>
#include <QString>

#include <functional>

class FileDialogTexts;
class ImageSurface;
class QComboBox;
class QLineEdit;
class QMenu;
class QSlider;
class QSpinBox;
class QToolBar;
class QToolButton;
class TRProject;
class TRSurEdit;
class TfrmAutoAjust;
class TfrmBImgOrder;
class TfrmBImgPar;
class TfrmSectionEdit;

// The main window's controls of the background-image tool bar, under the controller's names.
struct TBackImageControls {
    QToolBar* ToolBar1 = nullptr;
    QToolButton* ToolButton1 = nullptr;    // load a picture
    QToolButton* ToolButton7 = nullptr;    // show or hide the template's picture
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr;
    QSpinBox *UpDown1 = nullptr, *UpDown2 = nullptr, *UpDown3 = nullptr, *UpDown4 = nullptr;
    QSlider* TrackBar1 = nullptr;          // contrast, -5 .. 5
    QComboBox* ComboBox3 = nullptr;        // the pictures, current first
    QToolButton* ToolButton13 = nullptr;   // drawing order
    QToolButton* ToolButtonb28 = nullptr;  // position dialog
    QToolButton* ToolButton14 = nullptr;   // select
    QToolButton *ToolButton8 = nullptr, *ToolButton9 = nullptr, *ToolButton10 = nullptr,
                *ToolButton11 = nullptr, *ToolButton12 = nullptr;   // modes 11 .. 15
    QToolButton* ToolButtonX28 = nullptr;  // delete the current picture
    QToolButton* ToolButton6 = nullptr;    // automatic fit
    QToolButton* ToolButton2 = nullptr;    // clear
    QMenu* PopupMenu5 = nullptr;
    FileDialogTexts* OpenPictureDialog1 = nullptr;
};

// The background-image tool: loads pictures into the project's data folder, chooses,
// deletes and places them, and switches the plan's background mouse modes. A controller
// without a window of its own, made once when the plan view is bound; the dialogs it opens
// are the program's single instances.
class TfrmBackImage : public QObject {
    Q_OBJECT
public:
    TfrmBackImage(TRProject& project, TfrmSectionEdit& plan, const TBackImageControls& controls);

    TRProject& Project;
    TfrmSectionEdit& Plan;
    TBackImageControls Controls;
    TfrmBImgPar* BImgPar = nullptr;
    TfrmBImgOrder* BImgOrder = nullptr;
    TfrmAutoAjust* AutoAjust = nullptr;
    int PickCount = 0;

    void Show();
    void Close() {}
    void ShowImageSettings();
    void SectionEdited(QObject* sender);

    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton6Click();
    void ToolButton7Click();
    void ToolButton13Click();
    void ToolButton14Click();
    void ToolButtonb28Click();
    void ToolButtonX28Click();
    void ModeButtonClick(int mode);
    void ComboBox3Change(int index);
    void TrackBar1Change(int value);
    // The hidden boxes of the template: scale (1), X (2), Y (3), rotation (4).
    void StoreBox(int box);

    void PointPicked(QObject* sender, int x, int y);
    void AjustStart(QObject* sender);
    void AjustEnd(QObject* sender);

private:
    void bindControls();
    TRSurEdit& templateSettings() const;
    void setLoadedControls(bool on);
    void setListControls(bool on);
    void fillImageBox();
    void markModified();
    void redraw();
};
