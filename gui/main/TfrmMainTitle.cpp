// The title screen, the guide band and the places the step wizard fills.

#include "TfrmMain.h"

#include "DrawMeshFields.h"
#include "ImageSurface.h"
#include "LangText.h"
#include "Rprj.h"
#include "TPlanViewSeam.h"
#include "TRProject.h"

#include <QAction>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// Guide band per wizard step (0 title screen) and per sub-mode: title and text keys of the
// main section and the icon drawn at the right end (-1 none).
struct Guide {
    // Title and text are numbers handed to MainText at drawing time, so the tables hold no words
    // of a language.
    int title;
    int text;
    int icon;
};

// Indexed directly by WizardStep, so the order and the seven entries, 0 to 6, must match the
// steps. Step 2 gives title 7, text 8 and icon 33.
const Guide kStepGuides[] = {{3, 4, -1},  {5, 6, 32},   {7, 8, 33},  {9, 10, 18},
                             {11, 12, 32}, {13, 14, 15}, {15, 16, -1}};
// Indexed by EditSubMode - 1, as 0 means no sub-mode. The functions that enter sub-modes 1 to 3
// draw these same numbers as literals, so a change here has to be made there too, or a resize
// would swap the text.
const Guide kSubModeGuides[] = {{17, 18, -1}, {19, 20, 6}, {21, 22, 27}};

// The guide icons are drawn: a disc whose colour follows the icon number.
void drawIcon(QPainter& painter, int icon, int x, int y)
{
    // Leaves before any colour is worked out: -1 would give a negative hue.
    if (icon < 0)
        return;
    painter.setPen(Qt::NoPen);
    // The remainder keeps the hue within 0 to 359, the range fromHsv takes. Icon 32 gives 1184 %
    // 360 = 104, icon 6 gives 222.
    painter.setBrush(QColor::fromHsv((icon * 37) % 360, 160, 200));
    painter.drawEllipse(x, y, 24, 24);
}

}  // namespace

void TfrmMain::ShowTitleScreen()
{
    TRProject& p = *m_project;
    // The result of remove is ignored, so a file that does not exist is no error.
    for (const char* name : {"Surface.csv", "calcdata.txt", "calcdata.csv"})
        QFile::remove(p.ProgramDir + QLatin1String(name));
    if (m_plan)
        m_plan->MarkAttributesStale();
    TDrawMeshFields& view = DrawMeshFields();
    view.ShowBlockFlags = false;
    view.HidePlanColours = false;
    view.HideDistanceMarks = false;
    ToolButton(124)->setChecked(true);
    ToolButton(125)->setChecked(true);

    // Both are reset so that a later resize, which redraws the band from these two values, finds
    // the title screen's entry again.
    WizardStep = 0;
    EditSubMode = 0;
    setWindowTitle(QStringLiteral("VekS -"));
    DrawGuide(MainText(3), MainText(4), -1);

    Image8->hide();
    Image2->hide();
    Image6->setGeometry(0, 0, Image6->image().width(), Image6->image().height());
    Image6->setTransparent(false);
    Image6->show();
    // The order of the raise calls sets the stacking: the picture first, then the entry images,
    // the buttons and last the labels. Raising the picture later would cover the entries.
    Image6->raise();
    for (ImageSurface* entry : {Image10, Image9, Image7}) {
        entry->raise();
        drawHover(entry, false);
        entry->show();
    }
    for (QPushButton* button : {SpeedButton1, SpeedButton2, SpeedButton3})
        button->raise();
    for (QLabel* label : {Label1, Label2, Label3}) {
        label->raise();
        label->show();
    }

    HorzScrollBar->hide();
    VertScrollBar->hide();
    for (QPushButton* b : {BBtnBack, BBtnMode, BBtnSave, BBtnViewer})
        b->hide();
    // There is no Next on the title screen: the user goes on through the entries, and End takes
    // its place.
    setEndShown(true);
    for (QAction* item : {N17, SaveAs2, N18, N19, N15, N20})
        item->setEnabled(false);
    // The engine list stays usable here because EngineOption1Click stops after the list while
    // WizardStep is 0.
    N24->setEnabled(true);
    // No tool bar shows over the title picture.
    for (QToolBar* bar : {ToolBar1, ToolBar2, ToolBar3, ToolBar4, ToolBar5, ToolBar6, ToolBar7})
        bar->hide();
}

void TfrmMain::DrawCover()
{
    const QImage cover(m_project->ProgramDir + "jpg_Image/cover24.jpg");
    // A missing or unreadable file gives a null image. The plain 760 by 330 area that replaces it
    // still has room for the text, which starts at 456, 260.
    if (cover.isNull()) {
        Image6->setImageSize(760, 330, QColor(235, 240, 245));
    } else {
        Image6->setImage(cover);
    }
    // Sized after the image is set, since the widget takes the size of whichever picture was
    // chosen above.
    Image6->setGeometry(0, 0, Image6->image().width(), Image6->image().height());
    DrawTitleText();
}

void TfrmMain::DrawTitleText()
{
    // Paints into the image itself, not over the widget, so the text becomes part of the picture.
    // DrawCover therefore sets a new picture before each call.
    QPainter painter(&Image6->image());
    painter.setPen(Qt::black);
    painter.setFont(QFont(font().family(), 9));
    painter.drawText(456, 260, MainText(1));
    painter.drawText(456, 275, QStringLiteral("River-bed variation modelling system"));
    painter.drawText(456, 290, QStringLiteral("VekS Ver.1.1"));
    painter.drawText(456, 305, MainText(2));
    painter.end();
    Image6->update();
}

void TfrmMain::DrawGuide(const QString& title, const QString& text, int icon)
{
    // At least 1, so the image has a usable width even while the panel has none.
    const int width = std::max(Panel4->width(), 1);
    Image5->setGeometry(0, 0, width, Panel4->height());
    Image5->setImageSize(width, Panel4->height(), palette().window().color());
    Image5->fill(palette().window().color());
    QPainter painter(&Image5->image());
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    // drawText takes the baseline; adding the ascent makes 5 the top edge of the text, whatever
    // the font size. The second line does the same from 20.
    painter.drawText(10, 5 + painter.fontMetrics().ascent(), title);
    painter.setFont(font());
    painter.drawText(35, 20 + painter.fontMetrics().ascent(), text);
    // The disc is 24 wide, so a start 30 from the right leaves a margin of 6: at width 600 it
    // covers 570 to 594.
    drawIcon(painter, icon, width - 30, 1);
    painter.end();
    Image5->update();
}

// The resize redraws the step's guide, then the sub-mode's over it.
void TfrmMain::DrawGuide()
{
    // A step above 6 has no entry in the table and falls back to the title screen's.
    const int step = WizardStep <= 6 ? WizardStep : 0;
    const Guide& g = kStepGuides[step];
    DrawGuide(MainText(g.title), MainText(g.text), g.icon);
    if (EditSubMode >= 1 && EditSubMode <= 3) {
        const Guide& m = kSubModeGuides[EditSubMode - 1];
        DrawGuide(MainText(m.title), MainText(m.text), m.icon);
    }
}

void TfrmMain::drawHover(ImageSurface* image, bool hover)
{
    // The white fill comes first so that nothing of the other picture remains; with a null picture
    // the entry is simply white.
    const QImage& picture = hover ? HoverPicture : PlainPicture;
    image->fill(Qt::white);
    if (!picture.isNull()) {
        QPainter painter(&image->image());
        painter.drawImage(0, 0, picture);
    }
    image->update();
}

// The labels and their images pair as 1 with 10, 2 with 9 and 3 with 7, the order in which
// ShowTitleScreen lists the images.
void TfrmMain::Label1MouseEnter() { drawHover(Image10, true); }
void TfrmMain::Label1MouseLeave() { drawHover(Image10, false); }
void TfrmMain::Label2MouseEnter() { drawHover(Image9, true); }
void TfrmMain::Label2MouseLeave() { drawHover(Image9, false); }
void TfrmMain::Label3MouseEnter() { drawHover(Image7, true); }
void TfrmMain::Label3MouseLeave() { drawHover(Image7, false); }

// The pop-up's exit and the annotation layer's files and text entry, which its own window fills.
void TfrmMain::Exit2Click()
{
    // The close query can refuse, and then the program stays open.
    if (FormCloseQuery())
        Exit1Click();
}

