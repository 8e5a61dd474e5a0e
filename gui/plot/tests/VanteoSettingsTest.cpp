/*
 * Checks how viewer settings travel between the persistent store, the shared object returned by
 * VanteoSettings(), the viewer window and the option dialog. Opening a window reads the store and
 * fills in defaults, so a test that wants special values must store them before calling open().
 * The dialog takes a settings value through load() and gives an edited one back through values(),
 * which lets its fields be tested without a window. Warnings raised on the way are collected in
 * messages->asked.
 */
#include "ProgramDir.h"
#include "TVanteoSettings.h"
#include "TfrmFileSave.h"
#include "TfrmOption.h"
#include "TfrmVanteo.h"
#include "ViewerTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QTimer>

namespace {

class VanteoSettingsTest : public ViewerTest {
protected:
    // Reads through a new QSettings on each call, so expectations see what was saved and not what
    // a window holds in memory. A missing key comes back as an empty string.
    static QString stored(const QString& key)
    {
        return QSettings("Wyl", "Vanteo").value(key).toString();
    }
};

TEST_F(VanteoSettingsTest, FirstWindowStoresEveryDefault)
{
    // An empty path opens a window without a plot, which is enough to fill the store.
    open(QString());
    const QSettings store("Wyl", "Vanteo");
    // childKeys() leaves out keys inside groups, so entries such as ScreenSize/Width would not be
    // counted here; childGroups() below shows that none exist.
    EXPECT_EQ(store.childKeys().size(), 22);
    const std::pair<const char*, const char*> expected[] = {
        {"ScaleSelect", "3"}, {"GraphZoomPar", "2.359"}, {"PrintZoomPar", "23.5"},
        {"StrBasePoint", "8"}, {"PrintAbsZero", "1"}, {"AspectRatioY", "1"},
        {"ErrorLogShow", "-1"}, {"RememberForm", "0"}, {"AnimetonTerm", "0.5"},
        {"ZoomRatioMax", "2"}, {"BackGroundCl", "16777215"}, {"AcrbatVector", "-1"}};
    for (const auto& [key, value] : expected)
        EXPECT_EQ(stored(key), value) << key;
    EXPECT_TRUE(store.childGroups().isEmpty());
    EXPECT_TRUE(messages->asked.empty());
}

TEST_F(VanteoSettingsTest, RememberedWindowKeepsItsPlaceAndSize)
{
    // Remembering is off by default, so it has to be switched on before the window reads its
    // settings. In the store -1 stands for true.
    QSettings("Wyl", "Vanteo").setValue("RememberForm", "-1");
    TfrmVanteo* w = open(QString());
    w->resize(900, 700);
    // Lets the resize reach the window before it is deleted and its size is looked up in the
    // store.
    QApplication::processEvents();
    delete w;
    EXPECT_EQ(stored("ScreenSize/Width"), "900");
    EXPECT_EQ(stored("ScreenSize/Height"), "700");
    // The top position depends on where the desktop puts the window, so just its presence is
    // checked.
    EXPECT_FALSE(stored("ScreenSize/Top").isEmpty());
    TfrmVanteo* again = open(QString());
    EXPECT_EQ(again->width(), 900);
    EXPECT_EQ(again->height(), 700);
}

TEST_F(VanteoSettingsTest, UnreadableValueWarnsOnceAndLaterValuesAreRead)
{
    {
        QSettings store("Wyl", "Vanteo");
        store.setValue("GraphZoomPar", "abc");
        store.setValue("ZoomRatioMax", "4");
        store.setValue("AnimetonLoop", "True");
    }
    open(QString());
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_EQ(messages->asked[0].type, MsgType::Warning);
    EXPECT_TRUE(messages->asked[0].text.contains("GraphZoomPar"));
    EXPECT_DOUBLE_EQ(VanteoSettings().GraphZoomPar, 2.359);
    EXPECT_EQ(VanteoSettings().ZoomRatioMax, 4);
    EXPECT_TRUE(VanteoSettings().AnimetonLoop);
    // The default replaces the bad text in the store, which is why the second window raises no
    // further warning and the count stays at 1.
    EXPECT_EQ(stored("GraphZoomPar"), "2.359");
    open(QString());
    EXPECT_EQ(messages->asked.size(), 1u);
}

TEST_F(VanteoSettingsTest, OptionsOkReachesTheNextWindow)
{
    TfrmVanteo* first = open(writePages("three.plt", 3));
    // Option1Click() does not return until the dialog closes, so the input is queued first and
    // runs inside the dialog's event loop. In the other order the test would wait for input that
    // never comes.
    QTimer::singleShot(0, first, [first] {
        TfrmOption* d = first->OptionDialog();
        d->edtAnimetonTerm->setText("1.5");
        d->chkAnimetonLoop->setChecked(true);
        d->Button2->click();
    });
    first->Option1Click();
    EXPECT_EQ(stored("AnimetonTerm"), "1.5");
    // Puts the settings in memory back to their defaults, so the 1.5 and the loop flag found after
    // the next open() must have come from the store.
    VanteoSettings() = TVanteoSettings();
    open(QString());
    EXPECT_DOUBLE_EQ(VanteoSettings().AnimetonTerm, 1.5);
    EXPECT_TRUE(VanteoSettings().AnimetonLoop);
}

TEST_F(VanteoSettingsTest, OptionsCancelKeepsEverything)
{
    TfrmVanteo* w = open(QString());
    QTimer::singleShot(0, w, [w] {
        w->OptionDialog()->edtAnimetonTerm->setText("3");
        w->OptionDialog()->Button3->click();
    });
    w->Option1Click();
    EXPECT_DOUBLE_EQ(VanteoSettings().AnimetonTerm, 0.5);
}

// Builds a fresh dialog without a parent for each test, so no viewer window loads or stores
// settings around it.
class OptionDialog : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        dialog = std::make_unique<TfrmOption>(nullptr);
    }
    std::unique_ptr<TfrmOption> dialog;
};

// One origin code is spread over two lists, ComboBox2 for the horizontal and ComboBox3 for the
// vertical choice. Code 7, for instance, selects index 2 in both, and TextBasePoint() has to turn
// that pair back into 7.
TEST_F(OptionDialog, TextOriginShowsAndReturnsItsCode)
{
    struct Case {
        int code;
        int horizontal;
        int vertical;
    };
    for (const Case& c : {Case{8, 0, 0}, Case{7, 2, 2}, Case{10, 1, 0}, Case{0, 0, 1}}) {
        TVanteoSettings s;
        s.StrBasePoint = c.code;
        dialog->load(s, 600);
        EXPECT_EQ(dialog->ComboBox2->currentIndex(), c.horizontal) << c.code;
        EXPECT_EQ(dialog->ComboBox3->currentIndex(), c.vertical) << c.code;
        EXPECT_EQ(dialog->TextBasePoint(), c.code);
    }
}

// The bar counts powers of ten while the setting holds the priority itself: 100 is 10 to the 2nd
// and shows as 3, and bar position 5 returns 10 to the 4th, 10000. Clearing the box disables the
// bar and gives 0 whatever its position.
TEST_F(OptionDialog, PriorityShowsAsBoxAndBar)
{
    TVanteoSettings s;
    s.PlotPriority = 100;
    dialog->load(s, 600);
    EXPECT_TRUE(dialog->chkPriority->isChecked());
    EXPECT_TRUE(dialog->barPriority->isEnabled());
    EXPECT_EQ(dialog->barPriority->value(), 3);
    dialog->barPriority->setValue(5);
    EXPECT_EQ(dialog->values(s).PlotPriority, 10000);
    dialog->chkPriority->setChecked(false);
    EXPECT_FALSE(dialog->barPriority->isEnabled());
    EXPECT_EQ(dialog->values(s).PlotPriority, 0);
}

TEST_F(OptionDialog, UnitChoiceFillsTheScaleEdits)
{
    dialog->load(TVanteoSettings(), 600);
    dialog->ComboBox1->setCurrentIndex(2);
    // Index 2 gives the default factors times 25.4, the millimetres in an inch: 2.359 * 25.4 =
    // 59.9186 and 23.5 * 25.4 = 596.9. The edit is locked for this unit and opens again at index
    // 0.
    EXPECT_EQ(dialog->edtGraphZoomPar->text(), "59.91860");
    EXPECT_EQ(dialog->edtPrintZoomPar->text(), "596.90000");
    EXPECT_FALSE(dialog->edtGraphZoomPar->isEnabled());
    dialog->ComboBox1->setCurrentIndex(0);
    EXPECT_TRUE(dialog->edtGraphZoomPar->isEnabled());
    // Doubling the second argument from 600 to 1200 doubles both factors: 2.359 becomes 4.718 and
    // 23.5 becomes 47.
    dialog->load(TVanteoSettings(), 1200);
    // load() leaves the list at the default index 3, and selecting the current index again emits
    // no change signal. Passing through 1 makes the choice of 3 a real change.
    dialog->ComboBox1->setCurrentIndex(1);
    dialog->ComboBox1->setCurrentIndex(3);
    EXPECT_EQ(dialog->edtGraphZoomPar->text(), "4.718");
    EXPECT_EQ(dialog->edtPrintZoomPar->text(), "47");
}

TEST_F(OptionDialog, EditsRefuseWhatTheyCannotHold)
{
    TVanteoSettings s;
    s.PrintOffsetX = 4;
    dialog->load(s, 600);
    // The offset is a whole number, so a fraction is thrown out as it is set and the last accepted
    // text returns.
    dialog->edtPrintOffsetX->setText("1.5");
    EXPECT_EQ(dialog->edtPrintOffsetX->text(), "4");
    // A lone minus has to be let through because it begins a negative number; PramaiExit()
    // restores 4 when nothing follows it.
    dialog->edtPrintOffsetX->setText("-");
    EXPECT_EQ(dialog->edtPrintOffsetX->text(), "-");
    dialog->PramaiExit(dialog->edtPrintOffsetX);
    EXPECT_EQ(dialog->edtPrintOffsetX->text(), "4");
    dialog->edtPrintOffsetX->setText("-5");
    EXPECT_EQ(dialog->values(s).PrintOffsetX, -5);
    dialog->edtGraphZoomPar->setText("-1");
    EXPECT_EQ(dialog->edtGraphZoomPar->text(), "2.359");
    dialog->edtAnimetonTerm->setText("x");
    EXPECT_EQ(dialog->edtAnimetonTerm->text(), "0.5");
}

TEST_F(OptionDialog, OkChecksEveryFieldBeforeTakingAny)
{
    dialog->load(TVanteoSettings(), 600);
    // An empty edit is tolerated while typing, so OK is where it gets caught: one message names
    // the field by its label and the dialog stays open.
    dialog->edtGraphZoomPar->setText("");
    dialog->show();
    dialog->Button2Click();
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_TRUE(messages->asked[0].text.contains(dialog->Label1->text()));
    dialog->edtGraphZoomPar->setText("3");
    dialog->Button2Click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(OptionDialog, InitializeSetsTheDefaultsWithoutStoringThem)
{
    TVanteoSettings s;
    s.ScaleSelect = 0;
    s.StrBasePoint = 7;
    s.PlotPriority = 10;
    s.AspectRatioY = 2;
    s.ZoomRatioMax = 4;
    s.ErrorLogShow = false;
    dialog->load(s, 600);
    dialog->Button1Click();
    // values() is handed the altered s, so the defaults in its result must come from the controls
    // that Button1Click() reset.
    const TVanteoSettings v = dialog->values(s);
    EXPECT_EQ(v.ScaleSelect, 3);
    EXPECT_EQ(v.StrBasePoint, 8);
    EXPECT_EQ(v.PlotPriority, 0);
    EXPECT_DOUBLE_EQ(v.AspectRatioY, 1);
    EXPECT_EQ(v.ZoomRatioMax, 2);
    EXPECT_TRUE(v.ErrorLogShow);
    EXPECT_TRUE(QSettings("Wyl", "Vanteo").allKeys().isEmpty());
    dialog->show();
    grab(dialog.get(), "TfrmOption");
}

TEST_F(VanteoSettingsTest, CaptionFileSetsMenusAndTheDialogOnlyWithItsCaption)
{
    QStringList lines{"[String]"};
    // Entry i is the caption key of entry i in components below, so both lists must keep the same
    // order and length. Viewmenu_Previous belongs to Forward1 and Viewmenu_Next to BackFeed1.
    const char* menuKeys[] = {"Topmenu_File", "Topmenu_View", "Filemenu_Open",
                              "Filemenu_ReadBlush", "Filemenu_SetPaper", "Filemenu_Export",
                              "Filemenu_Save", "Filemenu_Print", "Filemenu_CopyClipboard",
                              "Viewmenu_Exelog", "Viewmenu_Zoom", "Viewmenu_Previous",
                              "Viewmenu_Next", "Viewmenu_Play", "Viewmenu_Stop",
                              "Viewmenu_Option"};
    for (const char* key : menuKeys)
        lines << QString("%1=T_%1").arg(key);
    // These dialog captions come without optWindow, the caption of the dialog itself, so the
    // dialog ignores them and keeps its built-in texts.
    lines << "optWindow_OK=Okay" << "optDropList_Lower=Low side";
    const QString file = env.write("program/Language.ini", lines);
    TfrmVanteo* w = open(writePages("one.plt", 1));
    const char* components[] = {"File1", "Show1", "Open1", "BrushGet1", "PrintSet1", "Export1",
                                "Save1", "Print1", "Copy1", "ErrLog1", "Zoom1", "Forward1",
                                "BackFeed1", "AniPlay1", "AniStop1", "Option1"};
    for (size_t i = 0; i < std::size(components); ++i) {
        auto* action = w->findChild<QAction*>(components[i]);
        ASSERT_NE(action, nullptr) << components[i];
        EXPECT_EQ(action->text(), QString("T_%1").arg(menuKeys[i]));
    }
    QTimer::singleShot(0, w, [w] { w->OptionDialog()->Button3->click(); });
    w->Option1Click();
    EXPECT_EQ(w->OptionDialog()->Button2->text(), "OK");
    EXPECT_EQ(w->OptionDialog()->windowTitle(), "オプション");

    lines << "optWindow=Settings";
    env.write("program/Language.ini", lines);
    TfrmVanteo* second = open(writePages("one.plt", 1));
    QTimer::singleShot(0, second, [second] { second->OptionDialog()->Button3->click(); });
    second->Option1Click();
    TfrmOption* d = second->OptionDialog();
    EXPECT_EQ(d->windowTitle(), "Settings");
    EXPECT_EQ(d->Button2->text(), "Okay");
    EXPECT_EQ(d->ComboBox3->itemText(0), "Low side");
    // Keys the file leaves out give empty captions.
    EXPECT_EQ(d->Button3->text(), "");
    EXPECT_EQ(d->optPrintAbsZero->findChild<QRadioButton*>("optPrintAbsZero1")->text(), "");
    (void)file;
}

TEST_F(ViewerTest, PageRangeDialogRefusesAnEndBeforeTheStart)
{
    TfrmFileSave dialog(nullptr);
    // The range runs from 5 to 3, which OK must refuse by leaving the dialog open.
    dialog.load({false, 5, 3});
    EXPECT_TRUE(dialog.MinPage->isEnabled());
    dialog.show();
    dialog.OkButtonClick();
    EXPECT_TRUE(dialog.isVisible());
    // Letters and negative numbers are dropped as they are set, so 3 remains until 7 makes the
    // range valid.
    dialog.MaxPage->setText("x");
    EXPECT_EQ(dialog.MaxPage->text(), "3");
    dialog.MaxPage->setText("-2");
    EXPECT_EQ(dialog.MaxPage->text(), "3");
    dialog.MaxPage->setText("7");
    grab(&dialog, "TfrmFileSave");
    dialog.OkButtonClick();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const TfrmFileSave::Values v = dialog.values();
    EXPECT_FALSE(v.allPages);
    EXPECT_EQ(v.minPage, 5);
    EXPECT_EQ(v.maxPage, 7);
    dialog.PrintAllPage->setChecked(true);
    EXPECT_FALSE(dialog.MinPage->isEnabled());
}

} // namespace
