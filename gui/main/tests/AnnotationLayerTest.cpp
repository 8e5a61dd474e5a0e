/*
 * Drives the real main window on a copy of the sample project, with mouse and key events sent to
 * the plan view and clicks on numbered tool buttons. The tests then look at three places that have
 * to agree: the shapes or pictures in memory, the change mark, and the files in the project's data
 * folder. Answers to messages, file questions and modal dialogs are queued in messages before the
 * action that asks for them, since the question is put and answered inside that call. The
 * background tests reuse the same start-up.
 */
#include "MainTestSupport.h"

#include "DrawDataFile.h"
#include "ImageSurface.h"
#include "LangText.h"
#include "Layers.h"
#include "TDrawLayerEditor.h"
#include "TFormSet.h"
#include "TPlanViewAdapter.h"
#include "TRProject.h"
#include "TRSurEdit.h"
#include "TVeksParts.h"
#include "TfrmAutoAjust.h"
#include "TfrmBackImage.h"
#include "TfrmMain.h"
#include "TfrmSymbolDisp.h"
#include "TfrmWidthColor.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// The main window with the program's parts on a copy of the sample, in the drawing mode.
class AnnotationOnTheSample : public MainFixture {
protected:
    void SetUp() override
    {
        MainFixture::SetUp();
        projectFile = CopySample();
        main = ShowMainWindow(realParts, {projectFile});
        // A fatal failure in SetUp keeps the test body from running, so the tests can use main and
        // editor without checking them.
        ASSERT_NE(main->PlanView()->DrawLayer(), nullptr);
        editor = EditorOf(*main);
        main->mDrawEditClick();
    }

    static TDrawLayerEditor* EditorOf(TfrmMain& window)
    {
        // The cast holds because the window is built with the program's own parts, whose plan view
        // is this adapter.
        auto* adapter = static_cast<TPlanViewAdapter*>(window.PlanView());
        return adapter->DrawLayerEditor();
    }

    // click() does nothing on a disabled button, so a tool that is not available shows up as a
    // missing effect in the test.
    void tool(int number) { main->ToolButton(number)->click(); }

    // A move with the left button held, as a drag sends it.
    void dragTo(const QPoint& to)
    {
        // A move is caused by no button, hence NoButton; the held button goes into the next
        // argument, the set of buttons that are down.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), main->Image4->mapToGlobal(QPointF(to)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(main->Image4, &move);
    }

    void drag(const QPoint& from, const QPoint& to)
    {
        // Passes through the middle before the end, so the tool sees more than one move: from
        // (300, 300) to (420, 340) by way of (360, 320).
        QTest::mousePress(main->Image4, Qt::LeftButton, Qt::NoModifier, from);
        dragTo((from + to) / 2);
        dragTo(to);
        QTest::mouseRelease(main->Image4, Qt::LeftButton, Qt::NoModifier, to);
    }

    void click(const QPoint& at, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        // Press and release on one pixel with no move between them.
        QTest::mousePress(main->Image4, Qt::LeftButton, keys, at);
        QTest::mouseRelease(main->Image4, Qt::LeftButton, keys, at);
    }

    void typeText(const QPoint& at, const QString& text)
    {
        // The click opens the text box Edit7 at that point, and Return turns its text into a
        // shape.
        tool(68);
        click(at);
        main->Edit7->setText(text);
        QTest::keyClick(main->Edit7, Qt::Key_Return);
    }

    // One shape of every kind the tools make.
    void drawOneOfEach()
    {
        // Makes nine shapes: four with tools 64 to 67, one text and four with tools 69 to 72. The
        // counts in the save-and-open test depend on this.
        tool(64);
        drag({300, 300}, {420, 340});
        tool(65);
        drag({500, 320}, {530, 350});
        tool(66);
        drag({300, 400}, {380, 460});
        tool(67);
        drag({450, 420}, {560, 380});
        typeText({620, 300}, "Weir No. 2");
        for (int n : {69, 70, 71, 72}) {
            tool(n);
            // Starts at x = 300, 390, 480 and 570, each 60 wide, so the four shapes do not
            // overlap.
            const int x = 300 + (n - 69) * 90;
            drag({x, 500}, {x + 60, 560});
        }
    }

    TVeksParts realParts;
    TfrmMain* main = nullptr;
    TDrawLayerEditor* editor = nullptr;
    QString projectFile;
};

TEST_F(AnnotationOnTheSample, ADragMakesOneLineAndAClickOnOnePixelNothing)
{
    tool(64);
    drag({300, 300}, {400, 350});
    ASSERT_EQ(editor->CurrentLayer.Count(), 1);
    EXPECT_EQ(editor->CurrentLayer.Items(0)->Kind, ShapeKind::Line);
    // The list names a shape by its translated kind and its ID, and the first ID is 1.
    EXPECT_EQ(main->Project().SymbolList,
              QStringList{GetLangText("main", "str70") + " ID:1"});
    EXPECT_TRUE(main->DrawDataChanged);
    click({500, 500});
    EXPECT_EQ(editor->CurrentLayer.Count(), 1);
    EXPECT_TRUE(main->ToolButton(82)->isEnabled());
}

TEST_F(AnnotationOnTheSample, DeleteRemovesExactlyTheSelectedShape)
{
    tool(64);
    drag({300, 300}, {400, 300});
    // Chosen again for the second line, because a create tool makes one shape each time it is
    // chosen.
    tool(64);
    drag({300, 400}, {400, 400});
    tool(58);
    // The middle of the second line; the first lies 100 pixels higher, so only one can be hit.
    click({350, 400});
    ASSERT_EQ(editor->SelectedShapes.size(), 1u);
    EXPECT_TRUE(main->ToolButton(59)->isEnabled());
    // The ID is copied before the delete, to show afterwards that the right shape was left.
    const int32_t kept = editor->CurrentLayer.Items(0)->ID;
    tool(59);
    ASSERT_EQ(editor->CurrentLayer.Count(), 1);
    EXPECT_EQ(editor->CurrentLayer.Items(0)->ID, kept);
    EXPECT_TRUE(editor->SelectedShapes.empty());
}

TEST_F(AnnotationOnTheSample, SaveClearsTheMarkAndShowingTheListKeepsItClear)
{
    tool(64);
    drag({300, 300}, {400, 350});
    typeText({500, 300}, "left bank");
    ASSERT_TRUE(main->Save1Click());
    EXPECT_FALSE(main->DrawDataChanged);
    const QString csv = main->Project().DataDir + "DrawData.csv";
    QStringList lines;
    ASSERT_TRUE(QFile::exists(csv));
    // One row per shape and no heading row: the line and the text make two.
    EXPECT_EQ(ReadAll(csv).count("\r\n"), 2);
    EXPECT_TRUE(QFile::exists(main->Project().DataDir + "DrawData.txt"));
    // Showing the list only reads the shapes, so the mark cleared by the save has to stay clear.
    tool(82);
    auto* list = qobject_cast<TfrmSymbolDisp*>(forms->Form("TfrmSymbolDisp"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->CheckListBox1->count(), 2);
    EXPECT_FALSE(main->DrawDataChanged);
    GrabScreen(*list, "TfrmSymbolDisp");
    // Unchecking hides the shape.
    list->CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(editor->CurrentLayer.Items(0)->Hidden);
    list->close();
}

TEST_F(AnnotationOnTheSample, ATextBoxOpenAtSaveIsSavedWithoutMarkingTheProject)
{
    tool(68);
    click({500, 300});
    ASSERT_TRUE(main->Edit7->isVisible());
    main->Edit7->setText("gauge");
    // The box is still open and Return was not pressed: saving has to take the text in, write it
    // and still leave the mark clear.
    ASSERT_TRUE(main->Save1Click());
    EXPECT_FALSE(main->DrawDataChanged);
    EXPECT_FALSE(main->Edit7->isVisible());
    EXPECT_TRUE(ReadAll(main->Project().DataDir + "DrawData.csv").contains("\"gauge\","));
    click({520, 320});
    EXPECT_EQ(editor->CurrentLayer.Count(), 1) << "the create tool makes nothing until chosen";
}

TEST_F(AnnotationOnTheSample, ClosingAfterDrawingAsksToSave)
{
    tool(65);
    drag({400, 400}, {440, 430});
    // The No is meant for the question about saving that closing the project brings up.
    messages->answer(MsgResult::No);
    main->N20Click();
    ASSERT_FALSE(messages->asked.empty());
    // Only the beginning is compared, so the message may go on after the translated sentence.
    EXPECT_TRUE(messages->asked.back().text.startsWith(GetLangText("main", "str35")));
    EXPECT_EQ(editor->CurrentLayer.Count(), 0);
}

TEST_F(AnnotationOnTheSample, WidthAndColourApplyToTheSelection)
{
    tool(64);
    drag({300, 300}, {400, 300});
    tool(58);
    click({350, 300});
    ASSERT_TRUE(main->ToolButton(84)->isEnabled());
    auto* dialog = qobject_cast<TfrmWidthColor*>(forms->Form("TfrmWidthColor"));
    ASSERT_NE(dialog, nullptr);
    // Runs while tool(84) holds the dialog open, and its return value becomes the dialog's result.
    messages->answerDialog([&](QDialog& d) {
        EXPECT_EQ(&d, dialog);
        // The widths start at 1, so index 3 stands for the width 4 expected below.
        dialog->ComboBox1->setCurrentIndex(3);
        dialog->ColorBox1->setCurrentIndex(dialog->ColorBox1->findData(QColor(Qt::red)));
        GrabScreen(*dialog, "TfrmWidthColor");
        return int(QDialog::Accepted);
    });
    tool(84);
    const TShapes& line = *editor->CurrentLayer.Items(0);
    EXPECT_EQ(line.Width, 4);
    EXPECT_EQ(line.Color, QColor(Qt::red));
}

TEST_F(AnnotationOnTheSample, EveryShapeComesBackAfterSaveCloseAndOpen)
{
    drawOneOfEach();
    ASSERT_EQ(editor->CurrentLayer.Count(), 9);
    GrabScreen(*main, "TfrmMain-annotation");
    // Taken from memory before the save. It is compared with the file only after reopening, which
    // shows both that the save wrote exactly this and that opening did not rewrite it.
    const QByteArray before = DrawDataCsv(editor->DrawLayers);
    ASSERT_TRUE(main->Save1Click());
    main->N20Click();
    EXPECT_EQ(editor->CurrentLayer.Count(), 0);
    messages->answerFile(projectFile);
    main->Open1Click(main->Open1);
    ASSERT_EQ(editor->CurrentLayer.Count(), 9);
    // The serial goes on from the reopened shapes, so that the next shape does not get an ID
    // already in use.
    EXPECT_EQ(editor->ShapeSerial, 9);
    // The reopened shapes stand on their world points again.
    const QByteArray after = DrawDataCsv(editor->DrawLayers);
    EXPECT_EQ(after.count("\r\n"), before.count("\r\n"));
    EXPECT_EQ(ReadAll(main->Project().DataDir + "DrawData.csv"), before);
}

// The background-image tool of the main window on the same sample.
class BackgroundOnTheSample : public AnnotationOnTheSample {
protected:
    QString picture(const QString& name, const QColor& colour)
    {
        // A plain one-coloured picture, so that a single pixel is enough to tell which file a copy
        // came from. It is written to the work folder, not to the project's data folder, where
        // loading has to put its own copy.
        QImage image(160, 90, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = work + name;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(image.save(path));
        return path;
    }

    void load(const QString& path)
    {
        messages->answerFile(path);
        main->ToolButton(27)->click();
    }

    QString data(const QString& name) const { return main->Project().DataDir + name; }
};

TEST_F(BackgroundOnTheSample, LoadedPicturesAreCopiedListedDeletedAndComeBackAfterReopening)
{
    main->mBackImage->trigger();
    ASSERT_TRUE(main->ToolBar4->isVisible());
    load(picture("map.png", QColor(40, 160, 60)));
    load(picture("aerial.png", QColor(60, 60, 200)));
    TRProject& p = main->Project();
    ASSERT_EQ(p.BackImageList.size(), 2u);
    // The picture loaded last stands first in the list.
    EXPECT_EQ(p.BackImageList.front().Name, "aerial.png");
    EXPECT_TRUE(QFile::exists(data("map.png")));
    EXPECT_TRUE(QFile::exists(data("aerial.png")));
    GrabScreen(*main, "TfrmBackImage");

    // The same name again, answered No: nothing changes.
    messages->answer(MsgResult::No);
    // The source file is now red, so the old green pixel in the data folder shows that the copy
    // was not replaced.
    load(picture("map.png", Qt::red));
    EXPECT_EQ(p.BackImageList.size(), 2u);
    EXPECT_EQ(QImage(data("map.png")).pixelColor(0, 0), QColor(40, 160, 60));

    ASSERT_TRUE(main->Save1Click());
    const QByteArray list = ReadAll(data("BackImage.csv"));
    EXPECT_EQ(list.count("\r\n"), 2);
    main->N20Click();
    EXPECT_TRUE(p.BackImageList.empty());
    messages->answerFile(projectFile);
    main->Open1Click(main->Open1);
    ASSERT_EQ(p.BackImageList.size(), 2u);
    // The order has to survive the file as well, not only the number of pictures.
    EXPECT_EQ(p.BackImageList.front().Name, "aerial.png");

    // Delete asks first; No keeps the picture, Yes removes it and rewrites the list.
    main->mBackImage->trigger();
    messages->answer(MsgResult::No);
    main->ToolButtonX28->click();
    EXPECT_EQ(p.BackImageList.size(), 2u);
    messages->answer(MsgResult::Yes);
    main->ToolButtonX28->click();
    ASSERT_EQ(p.BackImageList.size(), 1u);
    EXPECT_FALSE(QFile::exists(data("aerial.png")));
    // The row is gone without another Save1Click: deleting writes the list by itself.
    EXPECT_EQ(ReadAll(data("BackImage.csv")).count("\r\n"), 1);
}

TEST_F(BackgroundOnTheSample, AFitWithTwoEqualPicturePointsIsRefusedAndStoresNothing)
{
    main->mBackImage->trigger();
    load(picture("map.png", QColor(40, 160, 60)));
    TRSurEdit& image = *main->Project().BackImageList.front().Image;
    const double scale = image.Scale;
    auto* adapter = static_cast<TPlanViewAdapter*>(main->PlanView());
    TfrmBackImage& tool = *adapter->BackImage();
    main->ToolButton(31)->click();
    ASSERT_NE(tool.AutoAjust, nullptr);
    EXPECT_TRUE(tool.AutoAjust->isVisible());
    // Three points on the view, then their three partners on the picture. The first two partners
    // are both (10, 10), a distance of zero from which no scale can be formed.
    for (const QPoint& p : {QPoint(100, 100), QPoint(200, 100), QPoint(200, 150),
                            QPoint(10, 10), QPoint(10, 10), QPoint(30, 40)})
        tool.PointPicked(nullptr, p.x(), p.y());
    // The count is taken just before the button, so that exactly one new message is expected.
    const std::size_t asked = messages->asked.size();
    tool.AutoAjust->Button1Click();
    EXPECT_EQ(messages->asked.size(), asked + 1);
    EXPECT_EQ(image.Scale, scale);

    main->ToolButton(31)->click();
    // The first two view points are 100 apart and their partners 50, which gives a factor of 2, or
    // a scale of 200. The offset is 100 - 10 * 2 = 80 in both directions, and as both pairs lie
    // level the rotation is 0.
    for (const QPoint& p : {QPoint(100, 100), QPoint(200, 100), QPoint(200, 150),
                            QPoint(10, 10), QPoint(60, 10), QPoint(60, 40)})
        tool.PointPicked(nullptr, p.x(), p.y());
    tool.AutoAjust->Button1Click();
    EXPECT_DOUBLE_EQ(image.Scale, 200);
    EXPECT_EQ(image.OffsetX, 80);
    EXPECT_EQ(image.OffsetY, 80);
    EXPECT_DOUBLE_EQ(image.Rotation, 0);
}

}  // namespace
