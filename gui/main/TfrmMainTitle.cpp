// The title screen, the guide band and the places the step wizard fills.

#include "TfrmMain.h"

#include "ImageSurface.h"
#include "LangText.h"
#include "Rprj.h"
#include "TRProject.h"

#include <QFont>
#include <QLabel>
#include <QPainter>

namespace {

// Guide band per wizard step (0 title screen) and per sub-mode: title and text keys of the
// main section and the icon drawn at the right end (-1 none).
struct Guide {
    int title;
    int text;
    int icon;
};

const Guide kStepGuides[] = {{3, 4, -1},  {5, 6, 32},   {7, 8, 33},  {9, 10, 18},
                             {11, 12, 32}, {13, 14, 15}, {15, 16, -1}};
const Guide kSubModeGuides[] = {{17, 18, -1}, {19, 20, 6}, {21, 22, 27}};

// The guide icons are drawn: a disc whose colour follows the icon number.
void drawIcon(QPainter& painter, int icon, int x, int y)
{
    if (icon < 0)
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv((icon * 37) % 360, 160, 200));
    painter.drawEllipse(x, y, 24, 24);
}

}  // namespace

void TfrmMain::ShowTitleScreen()
{
    WizardStep = 0;
    EditSubMode = 0;
    Image2->hide();
    const QImage cover(m_project->ProgramDir + "jpg_Image/cover24.jpg");
    Image6->setImage(cover.isNull() ? QImage(760, 330, QImage::Format_RGB32) : cover);
    if (cover.isNull())
        Image6->fill(QColor(235, 240, 245));
    Image6->setGeometry(0, 0, Image6->image().width(), Image6->image().height());
    DrawTitleText();
    Image6->show();
    Image6->raise();
    for (QWidget* w : std::initializer_list<QWidget*>{Image10, Label1, Image9, Label2, Image7,
                                                      Label3}) {
        w->show();
        w->raise();
    }
    for (ImageSurface* entry : {Image10, Image9, Image7})
        drawHover(entry, false);
    DrawGuide();
}

void TfrmMain::DrawTitleText()
{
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

void TfrmMain::ShowStep(int step)
{
    WizardStep = static_cast<unsigned char>(step);
    if (step > 0) {
        Image6->hide();
        for (QWidget* w : std::initializer_list<QWidget*>{Image10, Label1, Image9, Label2,
                                                          Image7, Label3})
            w->hide();
        Image2->show();
    }
    DrawGuide();
}

void TfrmMain::DrawGuide()
{
    const int width = std::max(Panel4->width(), 1);
    Image5->setGeometry(0, 0, width, Panel4->height());
    Image5->setImageSize(width, Panel4->height(), palette().window().color());
    auto draw = [&](const Guide& g) {
        Image5->fill(palette().window().color());
        QPainter painter(&Image5->image());
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.drawText(10, 5 + painter.fontMetrics().ascent(), MainText(g.title));
        painter.setFont(font());
        painter.drawText(35, 20 + painter.fontMetrics().ascent(), MainText(g.text));
        drawIcon(painter, g.icon, width - 30, 1);
    };
    const int step = WizardStep <= 6 ? WizardStep : 0;
    draw(kStepGuides[step]);
    if (EditSubMode >= 1 && EditSubMode <= 3)
        draw(kSubModeGuides[EditSubMode - 1]);
    Image5->update();
}

void TfrmMain::drawHover(ImageSurface* image, bool hover)
{
    const QImage& picture = hover ? HoverPicture : PlainPicture;
    image->fill(Qt::white);
    if (!picture.isNull()) {
        QPainter painter(&image->image());
        painter.drawImage(0, 0, picture);
    }
    image->update();
}

void TfrmMain::Label1MouseEnter() { drawHover(Image10, true); }
void TfrmMain::Label1MouseLeave() { drawHover(Image10, false); }
void TfrmMain::Label2MouseEnter() { drawHover(Image9, true); }
void TfrmMain::Label2MouseLeave() { drawHover(Image9, false); }
void TfrmMain::Label3MouseEnter() { drawHover(Image7, true); }
void TfrmMain::Label3MouseLeave() { drawHover(Image7, false); }

// The step wizard's edit mode and exit, the annotation layer's files and text entry, and the
// case runner's commands: places that their own windows fill.
void TfrmMain::N31Click() {}

void TfrmMain::Exit2Click()
{
    if (FormCloseQuery())
        Exit1Click();
}

