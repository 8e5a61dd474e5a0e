/*
 * Runs TranslateForm on a real window and compares its texts, hints and fonts with the expected
 * ones. The fixture makes sure that a QApplication exists and gives each test a new TfrmX, an
 * empty language folder and a cleared language choice. A test writes its choice and language
 * files, calls TranslateForm and reads the widgets back. Components start with the text "designed"
 * where they show one, so an untouched component can be told from a translated one. A table covers
 * the kinds with one key line per case; separate tests cover key order, window lookup, TBitBtn
 * keys, fonts and the kept choice.
 */
#include "TranslateForm.h"

#include "FileDialogTexts.h"
#include "LabeledEdit.h"
#include "LangText.h"
#include "LanguageChoice.h"
#include "LanguageFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// A window with one designed component of every kind that translation knows.
class TfrmX : public QWidget {
public:
    explicit TfrmX(const QString& name = "frmX")
    {
        setObjectName(name);
        setWindowTitle("designed");
        auto* layout = new QVBoxLayout(this);
        // Adding a widget to the layout makes it a child of this window, without which the
        // component search would not reach it. The pointer comes back in its own type for the
        // member.
        auto add = [&](auto* w, const char* objectName) {
            w->setObjectName(objectName);
            layout->addWidget(w);
            return w;
        };
        Label1 = add(new QLabel("designed"), "Label1");
        Button1 = add(new QPushButton("designed"), "Button1");
        CheckBox1 = add(new QCheckBox("designed"), "CheckBox1");
        GroupBox1 = add(new QGroupBox("designed"), "GroupBox1");
        PageControl1 = add(new QTabWidget, "PageControl1");
        TabSheet1 = new QWidget;
        TabSheet1->setObjectName("TabSheet1");
        // The page under test is the second one, so its caption must land on index 1; a setter
        // that took the first tab would fail.
        PageControl1->addTab(new QWidget, "first");
        PageControl1->addTab(TabSheet1, "designed");
        ToolButton1 = add(new QToolButton, "ToolButton1");
        ToolButton1->setText("designed");
        // The menu is a child of the window but of the pop-up type, so it still counts as a
        // component of the window.
        File1 = new QMenu("designed", this);
        File1->setObjectName("File1");
        // The action becomes a child of the menu, so it is reached only because the component
        // search descends into children.
        Open1 = File1->addAction("designed");
        Open1->setObjectName("Open1");
        ListView1 = add(new QTreeWidget, "ListView1");
        ListView1->setHeaderLabels({"c0", "c1", "c2"});
        StaticText1 = add(new QLabel("designed"), "StaticText1");
        OpenDialog1 = new FileDialogTexts("OpenDialog1", this);
        OpenDialog1->setTitle("designed");
        Edit1 = add(new QLineEdit("designed"), "Edit1");
        // The second way to caption an edit: a plain line edit whose label is tied to it as buddy,
        // beside the composite LabeledEdit1 below.
        Edit2Label = add(new QLabel("designed"), "Edit2Label");
        Edit2 = add(new QLineEdit, "LabeledEdit2");
        Edit2Label->setBuddy(Edit2);
        ComboBox1 = add(new QComboBox, "ComboBox1");
        // The first entry becomes current by itself, so a result of "beta" shows that the key
        // changed the selection.
        ComboBox1->addItems({"alpha", "beta"});
        Panel1 = add(new QLabel("designed"), "Panel1");
        LabeledEdit1 = add(new LabeledEdit("LabeledEdit1"), "LabeledEdit1");
        LabeledEdit1->label()->setText("designed");
        RadioGroup1 = add(new QGroupBox("designed"), "RadioGroup1");
        // The layout makes the radio buttons children of the group box, where setRadioItem looks
        // for them. Their texts item0 to item2 show which one a key has changed.
        auto* radios = new QVBoxLayout(RadioGroup1);
        for (int i = 0; i < 3; ++i)
            radios->addWidget(new QRadioButton(QString("item%1").arg(i)));
        Memo1 = add(new QPlainTextEdit, "Memo1");
        // A font set on the widget itself is not replaced by the window's, so the font test can
        // see whether the switch touches the memo.
        Memo1->setFont(QFont("Courier", 12));
        TrackBar1 = add(new QSlider, "TrackBar1");
        BitBtn1 = add(new QPushButton("designed"), "BitBtn1");
        Button2 = add(new QPushButton("designed"), "Button2");
        // The first seven are the names that TBitBtn keys may use in the main window. BBtnOther is
        // an existing button that they must not reach.
        for (const char* name : {"BBtnBack", "BBtnEnd", "BBtNext", "BBtnMenu", "BBtnMode",
                                 "BBtnSave", "BBtnViewer", "BBtnOther"})
            add(new QPushButton("designed"), name);
    }

    // The name must be that of a push button in this window, since the result of the search is
    // used unchecked.
    QString button(const char* name) const
    {
        return findChild<QPushButton*>(name)->text();
    }
    QString radioItem(int i) const
    {
        // The index follows the same findChildren order that setRadioItem uses; it must be 0 to 2
        // here.
        return RadioGroup1->findChildren<QRadioButton*>()[i]->text();
    }

    QLabel* Label1;
    QPushButton* Button1;
    QCheckBox* CheckBox1;
    QGroupBox* GroupBox1;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QToolButton* ToolButton1;
    QMenu* File1;
    QAction* Open1;
    QTreeWidget* ListView1;
    QLabel* StaticText1;
    FileDialogTexts* OpenDialog1;
    QLineEdit* Edit1;
    QLabel* Edit2Label;
    QLineEdit* Edit2;
    QComboBox* ComboBox1;
    QLabel* Panel1;
    LabeledEdit* LabeledEdit1;
    QGroupBox* RadioGroup1;
    QPlainTextEdit* Memo1;
    QSlider* TrackBar1;
    QPushButton* BitBtn1;
    QPushButton* Button2;
};

class TranslateFormTest : public LanguageFixture {
protected:
    static void SetUpTestSuite()
    {
        // QApplication keeps a reference to argc and the argv pointer for as long as it lives, so
        // they are static and not locals of this function.
        static int argc = 1;
        static char name[] = "gui_language_tests";
        static char* argv[] = {name, nullptr};
        // The parameterised suites derived from this class run this set-up again, and a process
        // may hold only one application object. It is left alive for the suites that follow.
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }

    void SetUp() override
    {
        LanguageFixture::SetUp();
        // The choice is shared by the whole process, so a code fixed in an earlier test would
        // otherwise still be in force.
        ResetLanguageChoice();
        window = std::make_unique<TfrmX>();
    }

    void TearDown() override
    {
        // The window goes first, so that no old frmX is left among the application's windows when
        // the next test looks for that name.
        window.reset();
        ResetLanguageChoice();
        LanguageFixture::TearDown();
    }

    // Writes the English file with section frmX holding the given lines, and chooses English.
    void writeEnglishWindow(const QStringList& lines)
    {
        writeChoice("1");
        writeEnglish(QStringList{"[frmX]"} + lines);
    }

    std::unique_ptr<TfrmX> window;
};

struct KindCase {
    const char* name;
    const char* line;                                // one key line after the TForm key
    std::function<QString(const TfrmX&)> read;       // the text the key should have set
    const char* expected;
};

// Combines the window fixture with the table below, so a new window is translated for each case.
class TranslateFormKinds : public TranslateFormTest,
                           public ::testing::WithParamInterface<KindCase> {};

TEST_P(TranslateFormKinds, KeySetsTheTextOfItsKind)
{
    const KindCase& c = GetParam();
    // The TForm key has to come first, since keys before it are ignored. Its caption also proves
    // that the section was read, which matters for the cases that expect no change.
    writeEnglishWindow({"TForm.frmX.Caption=Window", QString::fromUtf8(c.line)});
    TranslateForm("frmX");
    EXPECT_EQ(window->windowTitle(), "Window");
    EXPECT_EQ(c.read(*window), QString::fromUtf8(c.expected));
}

// Several cases expect the old text. "Column0" and "Column_x" give no index, "Column_9" must not
// add a fourth column, and "Items_7" leaves the last of the three buttons alone. "TMemo.Label1"
// finds the label, but its class names no kind. The case SavePictureDialogTitle writes to
// OpenDialog1, because the class part of the key picks the setter, whatever the component is
// called. "TBitBtn.BitBtn1" finds its button, but frmX is neither of the two forms that accept
// such keys.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TranslateFormKinds,
    ::testing::Values(
        KindCase{"Label", "TLabel.Label1.Caption=Depth", [](auto& w) { return w.Label1->text(); },
                 "Depth"},
        KindCase{"LowerCaseClassAndComponent", "tlabel.label1.Caption=Depth",
                 [](auto& w) { return w.Label1->text(); }, "Depth"},
        KindCase{"ValueWithoutBlanks", "TLabel.Label1.Caption =   Bed level   ",
                 [](auto& w) { return w.Label1->text(); }, "Bed level"},
        KindCase{"Button", "TButton.Button1.Caption=OK", [](auto& w) { return w.Button1->text(); },
                 "OK"},
        KindCase{"CheckBox", "TCheckBox.CheckBox1.Caption=Show grid",
                 [](auto& w) { return w.CheckBox1->text(); }, "Show grid"},
        KindCase{"GroupBox", "TGroupBox.GroupBox1.Caption=Flow",
                 [](auto& w) { return w.GroupBox1->title(); }, "Flow"},
        KindCase{"TabSheet", "TTabSheet.TabSheet1.Caption=Sediment",
                 [](auto& w) { return w.PageControl1->tabText(1); }, "Sediment"},
        KindCase{"ToolButtonCaption", "TToolButton.ToolButton1.Caption=Run",
                 [](auto& w) { return w.ToolButton1->text(); }, "Run"},
        KindCase{"ToolButtonOtherNameSetsHint", "TToolButton.ToolButton1.Hint=Run the cases",
                 [](auto& w) { return w.ToolButton1->toolTip(); }, "Run the cases"},
        KindCase{"MenuItemCaption", "TMenuItem.Open1.Caption=Open...",
                 [](auto& w) { return w.Open1->text(); }, "Open..."},
        KindCase{"MenuItemHint", "TMenuItem.Open1.Hint=Open a project",
                 [](auto& w) { return w.Open1->statusTip(); }, "Open a project"},
        KindCase{"MenuItemOtherNameNothing", "TMenuItem.Open1.Text=Open",
                 [](auto& w) { return w.Open1->text(); }, "designed"},
        KindCase{"SubMenuCaption", "TMenuItem.File1.Caption=File",
                 [](auto& w) { return w.File1->title(); }, "File"},
        KindCase{"ListViewFirstColumn", "TListView.ListView1.Column_0=Case",
                 [](auto& w) { return w.ListView1->headerItem()->text(0); }, "Case"},
        KindCase{"ListViewThirdColumn", "TListView.ListView1.Column_2=Engine",
                 [](auto& w) { return w.ListView1->headerItem()->text(2); }, "Engine"},
        KindCase{"ListViewWithoutUnderscore", "TListView.ListView1.Column0=Case",
                 [](auto& w) { return w.ListView1->headerItem()->text(0); }, "c0"},
        KindCase{"ListViewIndexNotANumber", "TListView.ListView1.Column_x=Case",
                 [](auto& w) { return w.ListView1->headerItem()->text(0); }, "c0"},
        KindCase{"ListViewColumnPastTheEnd", "TListView.ListView1.Column_9=Case",
                 [](auto& w) { return QString::number(w.ListView1->columnCount()); }, "3"},
        KindCase{"StaticText", "TStaticText.StaticText1.Caption=km",
                 [](auto& w) { return w.StaticText1->text(); }, "km"},
        KindCase{"OpenDialogTitle", "TOpenDialog.OpenDialog1.Title=Open project",
                 [](auto& w) { return w.OpenDialog1->title(); }, "Open project"},
        KindCase{"OpenDialogFilter", "TOpenDialog.OpenDialog1.Filter=Project (*.vek)|*.vek",
                 [](auto& w) { return w.OpenDialog1->question().filter; },
                 "Project (*.vek)"},
        KindCase{"SavePictureDialogTitle", "TSavePictureDialog.OpenDialog1.Title=Save image",
                 [](auto& w) { return w.OpenDialog1->title(); }, "Save image"},
        KindCase{"EditSetsHint", "TEdit.Edit1.Text=Case title",
                 [](auto& w) { return w.Edit1->toolTip(); }, "Case title"},
        KindCase{"EditKeepsItsText", "TEdit.Edit1.Text=Case title",
                 [](auto& w) { return w.Edit1->text(); }, "designed"},
        KindCase{"ComboBoxText", "TComboBox.ComboBox1.Text=beta",
                 [](auto& w) { return w.ComboBox1->currentText(); }, "beta"},
        KindCase{"ComboBoxHint", "TComboBox.ComboBox1.Hint=Unit",
                 [](auto& w) { return w.ComboBox1->toolTip(); }, "Unit"},
        KindCase{"Panel", "TPanel.Panel1.Caption=Plan", [](auto& w) { return w.Panel1->text(); },
                 "Plan"},
        KindCase{"LabeledEdit", "TLabeledEdit.LabeledEdit1.EditLabel=Archive",
                 [](auto& w) { return w.LabeledEdit1->label()->text(); }, "Archive"},
        KindCase{"LabeledEditByBuddyLabel", "TLabeledEdit.LabeledEdit2.EditLabel=Folder",
                 [](auto& w) { return w.Edit2Label->text(); }, "Folder"},
        KindCase{"RadioGroupCaption", "TRadioGroup.RadioGroup1.Caption=Formula",
                 [](auto& w) { return w.RadioGroup1->title(); }, "Formula"},
        KindCase{"RadioGroupThirdItem", "TRadioGroup.RadioGroup1.Items_2=Ashida",
                 [](auto& w) { return w.radioItem(2); }, "Ashida"},
        KindCase{"RadioGroupItemPastTheEnd", "TRadioGroup.RadioGroup1.Items_7=None",
                 [](auto& w) { return w.radioItem(2); }, "item2"},
        KindCase{"UnknownComponent", "TLabel.Label9.Caption=x",
                 [](auto& w) { return w.Label1->text(); }, "designed"},
        KindCase{"UnknownClass", "TMemo.Label1.Caption=x",
                 [](auto& w) { return w.Label1->text(); }, "designed"},
        KindCase{"UpperCaseBitBtnIgnored", "TBITBTN.BitBtn1.Caption=x",
                 [](auto& w) { return w.BitBtn1->text(); }, "designed"},
        KindCase{"BitBtnInOtherWindowIgnored", "TBitBtn.BitBtn1.Caption=x",
                 [](auto& w) { return w.BitBtn1->text(); }, "designed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TranslateFormTest, KeysBeforeTheFormKeyAreIgnored)
{
    // The label key stands before the TForm key and is dropped, while the button key after it
    // applies.
    writeEnglishWindow({"TLabel.Label1.Caption=Early", "TForm.frmX.Caption=Window",
                        "TButton.Button1.Caption=Late"});
    TranslateForm("frmX");
    EXPECT_EQ(window->windowTitle(), "Window");
    EXPECT_EQ(window->Label1->text(), "designed");
    EXPECT_EQ(window->Button1->text(), "Late");
}

TEST_F(TranslateFormTest, ChildWindowsKeepTheirOwnComponents)
{
    // The dialog is a child object of the window but a window of its own. The component search
    // skips it together with its label, so the key for Label7 finds nothing.
    auto* dialog = new QDialog(window.get());
    dialog->setObjectName("frmChild");
    auto* label = new QLabel("designed", dialog);
    label->setObjectName("Label7");
    // By default a window does not inherit the font of its parent, so the label keeps this font
    // even though frmX switches to Tahoma.
    const QFont designed = label->font();
    writeEnglishWindow({"TForm.frmX.Caption=Window", "TLabel.Label7.Caption=Depth"});
    TranslateForm("frmX");
    EXPECT_EQ(label->text(), "designed");
    EXPECT_EQ(label->font(), designed);
    // Qt sets this attribute once a widget is given a font of its own, so it shows that the switch
    // did not touch the label directly.
    EXPECT_FALSE(label->testAttribute(Qt::WA_SetFont));
}

TEST_F(TranslateFormTest, KeysAfterABadKeyStillApply)
{
    // Column 99 lies past the three columns and "Items_abc" has no number. Both keys are dropped
    // without ending the loop, so the label key after them still works.
    writeEnglishWindow({"TForm.frmX.Caption=Window", "TListView.ListView1.Column_99=x",
                        "TRadioGroup.RadioGroup1.Items_abc=x", "TLabel.Label1.Caption=Depth"});
    TranslateForm("frmX");
    EXPECT_EQ(window->Label1->text(), "Depth");
}

TEST_F(TranslateFormTest, FormKeyNeedsItsExactClassName)
{
    // "tform" is not taken for the form key, so no key of the section is let through and the label
    // stays unchanged as well.
    writeEnglishWindow({"tform.frmX.Caption=Window", "TLabel.Label1.Caption=Depth"});
    TranslateForm("frmX");
    EXPECT_EQ(window->windowTitle(), "designed");
    EXPECT_EQ(window->Label1->text(), "designed");
}

TEST_F(TranslateFormTest, WindowIsFoundWithoutRegardToCase)
{
    writeChoice("1");
    // Three spellings meet here: the section is FRMX, the call says FrmX and the window is named
    // frmX. Both the section lookup and the window lookup have to ignore case.
    writeEnglish({"[FRMX]", "TForm.frmX.Caption=Window", "TLabel.Label1.Caption=Depth"});
    TranslateForm("FrmX");
    EXPECT_EQ(window->windowTitle(), "Window");
    EXPECT_EQ(window->Label1->text(), "Depth");
}

TEST_F(TranslateFormTest, UnknownWindowChangesNothing)
{
    writeChoice("1");
    writeEnglish({"[frmY]", "TForm.frmY.Caption=Window", "TLabel.Label1.Caption=Depth"});
    // The choice is English, so the font would change too if some other window were taken for
    // frmY.
    const QFont designed = window->font();
    TranslateForm("frmY");
    EXPECT_EQ(window->windowTitle(), "designed");
    EXPECT_EQ(window->Label1->text(), "designed");
    EXPECT_EQ(window->font(), designed);
}

TEST_F(TranslateFormTest, MainWindowBitBtnKeysSetTheirButtons)
{
    // The window is looked up by object name, so renaming it is enough to make it the main window
    // for TranslateForm. The TBitBtn rule itself goes by the name in the TForm key.
    window->setObjectName("frmMain");
    writeChoice("1");
    // "bbtnsave" does find the button BBtnSave, as components are looked up without regard to
    // case, but the list of allowed names then refuses it.
    writeEnglish({"[frmMain]", "TForm.frmMain.Caption=VekS", "TBitBtn.BBtNext.Caption=Next",
                  "TBitBtn.BBtnMenu.Caption=Menu", "TBitBtn.BBtnEnd.Caption=End",
                  "TBitBtn.BBtnOther.Caption=Other", "TBitBtn.bbtnsave.Caption=Save"});
    TranslateForm("frmMain");
    EXPECT_EQ(window->button("BBtNext"), "Next");
    EXPECT_EQ(window->button("BBtnEnd"), "End");
    EXPECT_EQ(window->button("BBtnMenu"), "Menu");
    // The menu button alone gets its caption as a hint as well; the next line checks that another
    // button has none.
    EXPECT_EQ(window->findChild<QPushButton*>("BBtnMenu")->toolTip(), "Menu");
    EXPECT_EQ(window->findChild<QPushButton*>("BBtNext")->toolTip(), QString());
    EXPECT_EQ(window->button("BBtnOther"), "designed");
    // The button names are compared exactly.
    EXPECT_EQ(window->button("BBtnSave"), "designed");
}

TEST_F(TranslateFormTest, AutoAdjustBitBtnKeySetsItsResetButton)
{
    window->setObjectName("frmAutoAjust");
    writeChoice("1");
    // The key names Button2, yet the text must land on BitBtn1. Button2 has to exist all the same,
    // because a key whose component is not found is skipped before the TBitBtn rule is reached.
    writeEnglish({"[frmAutoAjust]", "TForm.frmAutoAjust.Caption=Fit",
                  "TBitBtn.Button2.Caption=Reset"});
    TranslateForm("frmAutoAjust");
    EXPECT_EQ(window->BitBtn1->text(), "Reset");
    EXPECT_EQ(window->Button2->text(), "designed");
}

struct ChoiceCase {
    const char* name;
    const char* select;        // nullptr: no choice file
    const char* caption;       // expected window caption
    bool tahoma;               // English font switch applied
    const char* settingsFile;  // file name of SystemSettingsPath
};

// Ties one Select value to its four effects: the caption, the fonts, the language code and the
// settings file.
class TranslateFormChoice : public TranslateFormTest,
                            public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(TranslateFormChoice, SelectValueChoosesTextsFontsAndSettingsFile)
{
    const ChoiceCase& c = GetParam();
    // Taken before the translation, as the font to expect when Japanese is chosen.
    const QFont designed = window->font();
    if (c.select)
        writeChoice(c.select);
    writeJapanese({"[frmX]", "TForm.frmX.Caption=河床"});
    writeEnglish({"[frmX]", "TForm.frmX.Caption=River bed"});
    TranslateForm("frmX");
    // Must follow TranslateForm, which keeps the Select text that the code is fixed from.
    FixLanguageCode();

    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.caption));
    if (c.tahoma) {
        EXPECT_EQ(window->font().family(), "Tahoma");
        EXPECT_EQ(window->font().pointSize(), 8);
        EXPECT_EQ(window->Label1->font().family(), "Tahoma");
    } else {
        EXPECT_EQ(window->font(), designed);
        // Label1 has no font of its own and so shows the window's, which makes one designed font
        // enough for both checks.
        EXPECT_EQ(window->Label1->font(), designed);
    }
    // The code is the trimmed Select text: " 0 " gives "0", and a missing choice file gives an
    // empty code.
    EXPECT_EQ(LanguageCode(), QString(c.select ? c.select : "").trimmed());
    EXPECT_EQ(QFileInfo(SystemSettingsPath()).fileName(), c.settingsFile);
}

// Texts and settings follow different tests: whatever is not "0" means English texts, but only "1"
// means the English settings file. So "2" gives "River bed" together with VekS_jp.ini, and so does
// a missing choice file.
INSTANTIATE_TEST_SUITE_P(
    Choices, TranslateFormChoice,
    ::testing::Values(ChoiceCase{"Japanese", "0", "河床", false, "VekS_jp.ini"},
                      ChoiceCase{"JapaneseWithBlanks", " 0 ", "河床", false, "VekS_jp.ini"},
                      ChoiceCase{"English", "1", "River bed", true, "VekS_en.ini"},
                      ChoiceCase{"OtherValue", "2", "River bed", true, "VekS_jp.ini"},
                      ChoiceCase{"NoChoiceFile", nullptr, "River bed", true, "VekS_jp.ini"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TranslateFormTest, EnglishFontsGoOnlyToComponentsThatCarryTheirOwn)
{
    // Differs from Tahoma 8 in family and size and is bold, so the checks below can tell what is
    // replaced and what stays.
    window->Label1->setFont(QFont("Noto Sans CJK JP", 14, QFont::Bold));
    auto* image = new QWidget(window.get());
    // A plain QWidget has no kind by its Qt class; the dynamic property alone brings it into the
    // switch.
    image->setProperty("systemClass", "TImage");
    // A table widget is not among the classes that the switch knows, so it must not be given a
    // font directly.
    auto* grid = new QTableWidget(2, 2, window.get());
    TranslateForm("frmX");   // no choice file: English

    // font() also reports an inherited font, so this attribute is what tells a font set on the
    // widget from one taken over from the window.
    EXPECT_TRUE(image->testAttribute(Qt::WA_SetFont));
    EXPECT_EQ(image->font().pointSize(), 8);
    EXPECT_FALSE(grid->testAttribute(Qt::WA_SetFont));

    EXPECT_EQ(window->Label1->font().family(), "Tahoma");
    EXPECT_EQ(window->Label1->font().pointSize(), 8);
    EXPECT_TRUE(window->Label1->font().bold());
    EXPECT_EQ(window->LabeledEdit1->font().family(), "Tahoma");
    EXPECT_EQ(window->Edit1->font().family(), "Tahoma");
    // A memo keeps its own font; a track bar follows the window.
    EXPECT_EQ(window->Memo1->font().family(), "Courier");
    EXPECT_EQ(window->Memo1->font().pointSize(), 12);
    EXPECT_FALSE(window->TrackBar1->testAttribute(Qt::WA_SetFont));
    // The track bar shows Tahoma through inheritance, although the line above finds no font set on
    // it.
    EXPECT_EQ(window->TrackBar1->font().family(), "Tahoma");
}

TEST_F(TranslateFormTest, MissingLanguageFileLeavesCaptionsAsDesigned)
{
    // Writes the choice file alone, so the English file that it selects does not exist.
    writeChoice("1");
    TranslateForm("frmX");
    EXPECT_EQ(window->windowTitle(), "designed");
    EXPECT_EQ(window->Label1->text(), "designed");
    EXPECT_EQ(GetLangText("main", "str1"), QString());
    // The font switch does not need the language file.
    EXPECT_EQ(window->font().family(), "Tahoma");
}

TEST_F(TranslateFormTest, EveryCallKeepsTheSelectText)
{
    writeChoice("2");
    // No window is called frmNone and no language file exists, yet the Select text has to be kept.
    TranslateForm("frmNone");
    EXPECT_EQ(KeptLanguageSelect(), "2");
    writeChoice("0");
    TranslateForm("frmNone");
    EXPECT_EQ(KeptLanguageSelect(), "0");
    // Fixes the code as "0". The call after it keeps "1" as the Select text, which must not reach
    // the code any more.
    FixLanguageCode();
    writeChoice("1");
    TranslateForm("frmNone");
    // The code stays as fixed at start.
    EXPECT_EQ(LanguageCode(), "0");
}

}  // namespace
