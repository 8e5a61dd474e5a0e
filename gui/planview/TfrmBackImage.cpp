/*
 * Connects the background picture tool bar to the plan, the project's picture list and the three
 * dialogs for order, numbers and automatic fit. Settings live in two places: the template,
 * Project.SurEdit, which the tool bar's boxes show and change, and one settings object per entry
 * of BackImageList, whose first entry is the current picture. Show has to run first, because it
 * hooks the plan's edit and point events to this object. Handlers change one of the stores and
 * redraw through the plan, and ShowImageSettings brings the controls back in line with the
 * template and the list.
 */
#include "TfrmBackImage.h"

#include "BackImageDrawing.h"
#include "FileDialogTexts.h"
#include "ImageSurface.h"
#include "LangText.h"
#include "MessageService.h"
#include "PlainNumber.h"
#include "TRProject.h"
#include "TRSurEdit.h"
#include "TfrmAutoAjust.h"
#include "TfrmBImgOrder.h"
#include "TfrmBImgPar.h"
#include "TfrmSectionEdit.h"
#include "TranslateForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <cmath>

namespace {

QString backImageText(const char* key)
{
    return GetLangText(QStringLiteral("BackImage"), QString::fromLatin1(key));
}

}  // namespace

TfrmBackImage::TfrmBackImage(TRProject& project, TfrmSectionEdit& plan,
                             const TBackImageControls& controls)
    : Project(project), Plan(plan), Controls(controls)
{
    bindControls();
}

void TfrmBackImage::bindControls()
{
    const TBackImageControls& c = Controls;
    auto click = [this](QToolButton* button, void (TfrmBackImage::*handler)()) {
        if (button)
            connect(button, &QToolButton::clicked, this, handler);
    };
    click(c.ToolButton1, &TfrmBackImage::ToolButton1Click);
    click(c.ToolButton2, &TfrmBackImage::ToolButton2Click);
    click(c.ToolButton6, &TfrmBackImage::ToolButton6Click);
    click(c.ToolButton7, &TfrmBackImage::ToolButton7Click);
    click(c.ToolButton13, &TfrmBackImage::ToolButton13Click);
    click(c.ToolButton14, &TfrmBackImage::ToolButton14Click);
    click(c.ToolButtonb28, &TfrmBackImage::ToolButtonb28Click);
    click(c.ToolButtonX28, &TfrmBackImage::ToolButtonX28Click);
    const std::pair<QToolButton*, int> modes[] = {
        {c.ToolButton8, 11}, {c.ToolButton9, 12}, {c.ToolButton10, 13},
        {c.ToolButton11, 14}, {c.ToolButton12, 15}};
    for (const auto& [button, mode] : modes)
        if (button) {
            button->setCheckable(true);
            // mode is a structured binding, which a lambda cannot capture directly before C++20,
            // hence the copy m.
            connect(button, &QToolButton::clicked, this,
                    [this, m = mode] { ModeButtonClick(m); });
        }
    // activated reports only choices by the user, so filling the box from code does not reorder
    // the list.
    if (c.ComboBox3)
        connect(c.ComboBox3, &QComboBox::activated, this, &TfrmBackImage::ComboBox3Change);
    if (c.TrackBar1) {
        c.TrackBar1->setRange(-5, 5);
        connect(c.TrackBar1, &QSlider::valueChanged, this, &TfrmBackImage::TrackBar1Change);
    }
    // The box numbers differ from those of TfrmBImgPar: here 1 is the scale, 2 and 3 are X and Y,
    // and 4 is the rotation.
    QLineEdit* const boxes[] = {c.Edit1, c.Edit2, c.Edit3, c.Edit4};
    for (int n = 1; n <= 4; ++n)
        if (QLineEdit* box = boxes[n - 1])
            connect(box, &QLineEdit::editingFinished, this, [this, n] { StoreBox(n); });
}

// Dereferenced without a test, so the project must have a SurEdit before the handlers of this
// class run.
TRSurEdit& TfrmBackImage::templateSettings() const { return *Project.SurEdit; }

void TfrmBackImage::markModified() { templateSettings().Modified = true; }

void TfrmBackImage::redraw() { Plan.DrawBackImages(); }

void TfrmBackImage::Show()
{
    Plan.OnSectionEdited = [this](QObject* sender) { SectionEdited(sender); };
    Plan.OnPointPick = [this](QObject* sender, int x, int y) { PointPicked(sender, x, y); };
    Plan.SetMode(7);
    // This serves the reset button of the fit dialog; OnAjustEnd is hooked later, when
    // ToolButton6Click opens it.
    if (AutoAjust)
        AutoAjust->OnAjustStart = [this](QObject* sender) { AjustStart(sender); };
    if (Controls.ComboBox3)
        Controls.ComboBox3->setCurrentText(QString());
    if (Project.BackImageList.empty())
        ToolButton1Click();
    if (!templateSettings().FileName.isEmpty())
        setLoadedControls(true);
    ShowImageSettings();
    if (Controls.ToolButton14)
        Controls.ToolButton14->setChecked(true);
    Plan.SetMode(7);
    TranslateForm(QStringLiteral("frmBackImage"));
}

// These controls depend on the template holding a picture name; those in setListControls depend on
// the list having entries.
void TfrmBackImage::setLoadedControls(bool on)
{
    const TBackImageControls& c = Controls;
    for (QWidget* w : std::initializer_list<QWidget*>{c.Edit1, c.Edit2, c.Edit3, c.Edit4,
                                                      c.UpDown1, c.UpDown2, c.UpDown3,
                                                      c.UpDown4, c.TrackBar1})
        if (w)
            w->setEnabled(on);
}

void TfrmBackImage::setListControls(bool on)
{
    const TBackImageControls& c = Controls;
    for (QWidget* w : std::initializer_list<QWidget*>{
             c.ComboBox3, c.ToolButton6, c.ToolButton2, c.ToolButton8, c.ToolButton9,
             c.ToolButton10, c.ToolButton11, c.ToolButton12, c.ToolButton13, c.ToolButton14,
             c.ToolButtonb28, c.ToolButtonX28})
        if (w)
            w->setEnabled(on);
    if (c.PopupMenu5)
        for (QAction* item : c.PopupMenu5->actions())
            item->setEnabled(on);
}

void TfrmBackImage::fillImageBox()
{
    if (!Controls.ComboBox3)
        return;
    const QSignalBlocker blocker(Controls.ComboBox3);
    Controls.ComboBox3->clear();
    for (const TBackImageEntry& entry : Project.BackImageList)
        Controls.ComboBox3->addItem(entry.Name);
    // Entry 0 is the current picture, so it is the one selected; -1 selects nothing.
    Controls.ComboBox3->setCurrentIndex(Project.BackImageList.empty() ? -1 : 0);
}

void TfrmBackImage::ShowImageSettings()
{
    // Both groups go off first and come back by state: with no file name and no entries they stay
    // disabled.
    setLoadedControls(false);
    setListControls(false);
    const TRSurEdit& t = templateSettings();
    const TBackImageControls& c = Controls;
    if (c.Edit1)
        c.Edit1->setText(QString::asprintf("%3.1f", t.Scale).trimmed());
    if (c.Edit4)
        c.Edit4->setText(QString::asprintf("%3.1f", t.Rotation).trimmed());
    if (c.Edit2)
        c.Edit2->setText(QString::number(t.OffsetX));
    if (c.Edit3)
        c.Edit3->setText(QString::number(t.OffsetY));
    if (c.TrackBar1) {
        // The value comes from the template, so setting it must not run back through
        // TrackBar1Change.
        const QSignalBlocker blocker(c.TrackBar1);
        c.TrackBar1->setValue(t.Contrast);
    }
    if (c.ToolButton7) {
        c.ToolButton7->setCheckable(true);
        c.ToolButton7->setChecked(t.Visible != 0);
    }
    if (!t.FileName.isEmpty())
        setLoadedControls(true);
    if (!Project.BackImageList.empty())
        setListControls(true);
    fillImageBox();
    // FormShow also closes the number dialog if the list has become empty.
    if (BImgPar && BImgPar->isVisible())
        BImgPar->FormShow();
}

void TfrmBackImage::SectionEdited(QObject*)
{
    markModified();
    ShowImageSettings();
}

void TfrmBackImage::ToolButton1Click()
{
    TRSurEdit& t = templateSettings();
    if (!t.DrawLayerVisible || !Controls.OpenPictureDialog1)
        return;
    const QString picture =
        MessageService::instance().openFileName(Controls.OpenPictureDialog1->question());
    if (picture.isEmpty())
        return;
    setLoadedControls(true);
    if (Controls.ToolButtonb28)
        Controls.ToolButtonb28->setEnabled(false);
    QApplication::processEvents();
    ToolButton2Click();
    Plan.SetMode(7);
    const QString name = QFileInfo(picture).fileName();
    TBackImageList& list = Project.BackImageList;
    // Only the file name is compared, without its folder, since entries know their file by that
    // name alone: a.png from two folders counts as the same picture.
    const auto same = std::find_if(list.begin(), list.end(),
                                   [&](const TBackImageEntry& e) { return e.Name == name; });
    if (same != list.end()) {
        if (!AskYesNo(backImageText("str1"), backImageText("str2")))
            return;
        list.erase(same);
    }
    t.FileName = name;
    t.Modified = true;
    t.Visible = 1;
    // A template that never held a picture has no scale; a new picture starts at 100 %.
    if (t.Scale < kMinBackImageScale)
        t.Scale = 100.0;
    if (Controls.ToolButton7)
        Controls.ToolButton7->setChecked(true);
    if (!Project.CopyIntoDataDir(picture)) {
        ShowError(backImageText("str8") + "\n" + Project.DataDir + name);
        return;
    }
    // The entry gets its own copy of the template's settings, and its place at the front makes it
    // the current picture.
    list.insert(list.begin(), TBackImageEntry{name, Plan.CloneBackSettings(t)});
    fillImageBox();
    Plan.DropBackImageCache();
    ShowImageSettings();
    redraw();
}

void TfrmBackImage::ToolButton2Click()
{
    Plan.ResetTools();
    if (!Project.BackImageList.empty())
        markModified();
    ShowImageSettings();
    redraw();
}

void TfrmBackImage::ToolButton6Click()
{
    Plan.ResetTools();
    AjustStart(AutoAjust);
    ToolButton2Click();
    redraw();
    // Set after ToolButton2Click, which resets the tools; AjustEnd puts mode 7 back.
    Plan.SetMode(10);
    if (!AutoAjust)
        return;
    AutoAjust->OnAjustEnd = [this](QObject* sender) { AjustEnd(sender); };
    AutoAjust->show();
    AutoAjust->raise();
}

void TfrmBackImage::ToolButton7Click()
{
    TRSurEdit& t = templateSettings();
    if (t.Visible != 0) {
        Plan.ClearBackImage();
        t.Visible = 0;
    } else {
        t.Visible = 1;
        redraw();
    }
}

void TfrmBackImage::ToolButton13Click()
{
    if (!BImgOrder)
        return;
    BImgOrder->Project = &Project;
    BImgOrder->Redraw = [this] {
        Plan.ClearBackImage();
        redraw();
    };
    BImgOrder->SectionEdited = [this] {
        if (Plan.OnSectionEdited)
            Plan.OnSectionEdited(nullptr);
    };
    MessageService::instance().runModal(*BImgOrder);
    // Check box changes in the dialog redraw but do not fire SectionEdited, so the event sent
    // after the modal run covers them and refreshes the controls.
    markModified();
    if (Plan.OnSectionEdited)
        Plan.OnSectionEdited(&Plan);
}

void TfrmBackImage::ToolButton14Click()
{
    Plan.ResetTools();
    Plan.SetMode(7);
    if (Plan.Image1)
        Plan.Image1->unsetCursor();
}

void TfrmBackImage::ToolButtonb28Click()
{
    // TfrmBImgPar closes itself when there is no picture, so it is not opened for an empty list.
    if (Project.BackImageList.empty() || !BImgPar)
        return;
    BImgPar->Project = &Project;
    BImgPar->DrawBackImages = [this] { redraw(); };
    BImgPar->SetRotateCursor = [this] { Plan.SetRotateCursor(); };
    BImgPar->show();
    BImgPar->raise();
}

void TfrmBackImage::ToolButtonX28Click()
{
    TBackImageList& list = Project.BackImageList;
    if (list.empty())
        return;
    // The picture file goes only when the user says so.
    if (!AskYesNo(backImageText("str6") + "\n" + list.front().Name, backImageText("str2")))
        return;
    // The file name is read from the entry, so this comes before the erase; the list is saved
    // after it, without the removed picture.
    Project.DeleteDataFile(list.front().Image->FileName);
    list.erase(list.begin());
    Plan.ClearBackImage();
    redraw();
    if (Plan.OnSectionEdited)
        Plan.OnSectionEdited(&Plan);
    Project.SaveBackImages(Project.DataDir + "BackImage.csv");
    ToolButton14Click();
}

void TfrmBackImage::ModeButtonClick(int mode)
{
    Plan.ResetTools();
    Plan.SetMode(uint8_t(mode));
}

void TfrmBackImage::ComboBox3Change(int index)
{
    TBackImageList& list = Project.BackImageList;
    // The current picture is the first one, so the choice moves to the front: index 2 of A B C
    // gives C A B. Index 0 is there already, and -1 means no choice.
    if (index <= 0 || index >= int(list.size()))
        return;
    TBackImageEntry chosen = std::move(list[std::size_t(index)]);
    list.erase(list.begin() + index);
    list.insert(list.begin(), std::move(chosen));
    Plan.ClearBackImage();
    redraw();
    if (BImgPar && BImgPar->isVisible())
        BImgPar->FormShow();
}

void TfrmBackImage::TrackBar1Change(int value)
{
    // A disabled slider means that no picture is loaded, so its changes are not stored.
    if (Controls.TrackBar1 && !Controls.TrackBar1->isEnabled())
        return;
    templateSettings().Contrast = value;
    markModified();
    redraw();
}

void TfrmBackImage::StoreBox(int box)
{
    QLineEdit* const boxes[] = {Controls.Edit1, Controls.Edit2, Controls.Edit3, Controls.Edit4};
    QLineEdit* edit = boxes[box - 1];
    TRSurEdit& t = templateSettings();
    const QString text = edit->text().isEmpty() ? QStringLiteral("0") : edit->text();
    // Text that is no real number brings a warning and keeps the old setting; for the offsets
    // unreadable text counts as 0.
    if (box == 1 || box == 4) {
        const std::optional<double> read = ReadPlainReal(text.toStdString());
        const double value = read.value_or(0);
        if (!read) {
            ShowWarning(backImageText("str3"), backImageText("str4"));
            return;
        }
        (box == 1 ? t.Scale : t.Rotation) = value;
    } else {
        bool ok = false;
        const int value = text.toInt(&ok);
        (box == 2 ? t.OffsetX : t.OffsetY) = ok ? value : 0;
    }
    markModified();
    if (box != 3)
        redraw();
}

void TfrmBackImage::AjustStart(QObject*)
{
    // Runs at the start of a fit and at the dialog's reset, so that the next pick counts as grid
    // point 1 again.
    PickCount = 0;
    Plan.HideMarkers();
}

void TfrmBackImage::PointPicked(QObject*, int x, int y)
{
    if (!AutoAjust)
        return;
    // Picks 0 to 2 are P1 to P3 and picks 3 to 5 are Q1 to Q3. The count goes on rising after
    // that, and SetPicturePoint ignores an index above 2.
    if (PickCount < 3)
        AutoAjust->SetGridPoint(PickCount, QPoint(x, y));
    else
        AutoAjust->SetPicturePoint(PickCount - 3, QPoint(x, y));
    ++PickCount;
}

void TfrmBackImage::AjustEnd(QObject*)
{
    // Comes before the tests, so a cancelled fit goes back to mode 7 too.
    Plan.SetMode(7);
    if (!AutoAjust || AutoAjust->Result != QDialog::Accepted || Project.BackImageList.empty())
        return;
    // Two picture points in the same place give no length to divide by.
    if (AutoAjust->Q1Q2 == 0) {
        ShowError(backImageText("str9"));
        return;
    }
    TRSurEdit& image = *Project.BackImageList.front().Image;
    const QPointF& p1 = AutoAjust->P[0];
    const QPointF& q1 = AutoAjust->Q[0];
    // The first two pairs decide the result. P1 (100,50), P2 (300,50), Q1 (20,10) and Q2 (120,10)
    // give lengths 200 and 100, so the scale is 200 %, and the offsets are 100 - 20 * 2 = 60 and
    // 50 - 10 * 2 = 30. trunc cuts toward zero, so -3.7 becomes -3.
    image.Scale = 100 * AutoAjust->P1P2 / AutoAjust->Q1Q2;
    image.OffsetX = int(std::trunc(p1.x() - q1.x() * image.Scale / 100));
    image.OffsetY = int(std::trunc(p1.y() - q1.y() * image.Scale / 100));
    // Grid direction minus picture direction: aP 90 and aQ 30 give a rotation of 60 degrees.
    image.Rotation = AutoAjust->aP - AutoAjust->aQ;
    ShowImageSettings();
    redraw();
    markModified();
}
