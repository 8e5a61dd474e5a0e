/*
 * Tests the lonset and xsset dialogs and the section grid window against small files in a test
 * folder. Each fixture writes its result file first, because a form reads its files while it is
 * being built; a test that needs another file changes it before making the form. The tests then
 * set the boxes as a user would, click OK or Cancel, and compare the settings file byte for byte.
 * Messages land in messages.asked instead of on the screen, so their number and text can be
 * checked.
 */
#include "lonset/TForm1.h"
#include "xsset/TForm1.h"

#include "DialogFixture.h"
#include "LangFile.h"
#include "TForm2.h"
#include "TSectionGrid.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <filesystem>

namespace {

using namespace veks::settings::testing;
using veks::plot::testing::CaseOut;
using veks::settings::LangFile;

class LonsetDialog : public DialogFolder {
protected:
    void SetUp() override
    {
        DialogFolder::SetUp();
        result.nx = 4;
        result.ny = 9;
        // Four blocks are written but the last one is cut short below, so the dialogs offer 0, 600
        // and 1200 s and leave out 1800 s.
        result.times = {0.0, 600.0, 1200.0, 1800.0};
        std::vector<std::string> lines = result.lines();
        lines.resize(lines.size() - 5);  // the last block is still being written
        veks::plot::testing::WriteFile(casePath("Case.out"), veks::plot::testing::Lines(lines));
    }
    CaseOut result;
};

// Gathers the shown texts, so that a whole row of boxes is compared at once and a failure prints
// them all.
QStringList Texts(const std::vector<QComboBox*>& boxes)
{
    QStringList texts;
    for (const QComboBox* box : boxes)
        texts << box->currentText();
    return texts;
}

TEST_F(LonsetDialog, OffersCompleteBlocksAndPreselectsFourProfiles)
{
    lonset::TForm1 form;
    EXPECT_EQ(form.windowTitle(), "Specify longitudinal profiles");
    ASSERT_EQ(form.ComboBox1->count(), 3);
    EXPECT_EQ(form.ComboBox1->itemText(2), "1200.00(s)");
    // No time is chosen yet: the index is -1 and the box shows its caption as editable text. A
    // test that presses OK has to choose both times first.
    EXPECT_EQ(form.ComboBox1->currentIndex(), -1);
    EXPECT_EQ(form.ComboBox1->currentText(), "Start");
    EXPECT_EQ(form.ComboBox2->currentText(), "End");
    // Nine profiles for four boxes are preselected in steps of two. The list itself holds all
    // nine, with "-" at index 9.
    EXPECT_EQ(Texts(form.ChoiceBoxes), QStringList({"1", "3", "5", "7"}));
    EXPECT_EQ(form.ChoiceBoxes[0]->count(), 10);  // 1 to 9 and "-"
    EXPECT_EQ(form.font().family(), "tahoma");
    form.ComboBox1->setCurrentIndex(0);
    form.ComboBox2->setCurrentIndex(2);
    form.ChoiceBoxes[3]->setCurrentIndex(9);
    form.show();
    Grab(form, "lonset");
}

TEST_F(LonsetDialog, OkWritesTheSettingsAndKeepsEditedHeadLines)
{
    {
        lonset::TForm1 form;
        form.ComboBox1->setCurrentIndex(0);
        form.ComboBox2->setCurrentIndex(2);
        form.ChoiceBoxes[3]->setCurrentIndex(9);  // "-"
        form.OK->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    // No lonplot.ini existed, so the four head lines are the built-in ones. After them come start,
    // end, the count and the numbers, each followed by two spaces. The box set to "-" is left out
    // of both, so 1, 3 and 5 are counted as 3.
    EXPECT_EQ(read("lonplot.ini"), "geomshape.txt\r\n9  2\r\n20  40\r\n0.30\r\n0.00(s)\r\n"
                                   "1200.00(s)\r\n3\r\n1  3  5  \r\n");
    // Two head lines only: these are kept, and the third and fourth are filled in from the
    // built-in text.
    write("lonplot.ini", {"shape2.txt", "9  1"});
    {
        lonset::TForm1 form;
        // A typed text that equals an item counts as that item. Start and end are then both 600 s,
        // and a window of a single time is accepted.
        form.ComboBox1->setEditText("600.00(s)");  // typed, equal to an item
        form.ComboBox2->setCurrentIndex(1);
        // There is no profile 12 among the nine, so this box counts as empty, and 3, 5 and 7
        // remain.
        form.ChoiceBoxes[0]->setEditText("12");    // typed, no item
        form.OK->click();
    }
    EXPECT_EQ(read("lonplot.ini"), "shape2.txt\r\n9  1\r\n20  40\r\n0.30\r\n600.00(s)\r\n"
                                   "600.00(s)\r\n3\r\n3  5  7  \r\n");
    EXPECT_TRUE(messages.asked.empty());
}

TEST_F(LonsetDialog, WrongTimeWindowWritesNothing)
{
    lonset::TForm1 form;
    // Two different mistakes: first a start of 1200 s after an end of 0 s, then a start text that
    // matches no offered time. Each OK gives one message and leaves the dialog unaccepted.
    form.ComboBox1->setCurrentIndex(2);
    form.ComboBox2->setCurrentIndex(0);
    form.OK->click();
    form.ComboBox1->setEditText("abc");
    form.ComboBox2->setCurrentIndex(2);
    form.OK->click();
    ASSERT_EQ(messages.asked.size(), 2u);
    EXPECT_TRUE(messages.asked[0].text.startsWith("Wrong output time has been specified."));
    EXPECT_EQ(messages.asked[0].type, MsgType::Error);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("lonplot.ini"))));
    EXPECT_NE(form.result(), QDialog::Accepted);
}

TEST_F(LonsetDialog, UnwritableSettingsFileIsNamed)
{
    // A folder under the file's name cannot be opened for writing, even by a user whom file
    // permissions would not stop.
    std::filesystem::create_directory(path("lonplot.ini"));
    lonset::TForm1 form;
    // Equal times make a valid window, so the one message expected is about the file and not about
    // the times.
    form.ComboBox1->setCurrentIndex(0);
    form.ComboBox2->setCurrentIndex(0);
    form.OK->click();
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_TRUE(messages.asked[0].text.endsWith(QString::fromStdString(path("lonplot.ini"))));
    EXPECT_NE(form.result(), QDialog::Accepted);
}

TEST_F(LonsetDialog, CancelAndCloseBoxRemoveTheOldPlot)
{
    // Both ways out have to remove the plot file, so each round writes it again and builds a new
    // form.
    for (int way = 0; way < 2; ++way) {
        write("Case1/lonplot.plt", {"PL    0.00    0.00 999"});
        lonset::TForm1 form;
        form.show();
        if (way == 0)
            form.Button2->click();
        else
            form.close();
        EXPECT_FALSE(QFile::exists(QString::fromStdString(casePath("lonplot.plt")))) << way;
        EXPECT_FALSE(form.isVisible());
    }
}

TEST_F(LonsetDialog, LanguageFileChoosesTextsAndFonts)
{
    const QString jp = QString::fromUtf8("ＭＳ Ｐゴシック");
    // C3 is the start caption. The end caption has no key here, which shows that texts fall back
    // one by one and not for the file as a whole.
    write("langjyuudan.ini", {"[LANG]", "lang=JP", "[JP]", "title=縦断図の設定", "C3=開始"});
    {
        lonset::TForm1 form;
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8("縦断図の設定"));
        EXPECT_EQ(form.ComboBox1->currentText(), QString::fromUtf8("開始"));
        EXPECT_EQ(form.ComboBox2->currentText(), "End");  // missing key: built-in text
        EXPECT_EQ(form.OK->font().family(), jp);
    }
    // The lower-case "en" still finds the section [EN]. The font is the same as for Japanese:
    // having a language file changes it from the tahoma of the first test, whichever language is
    // chosen.
    write("langjyuudan.ini", {"[LANG]", "lang=en", "[EN]", "title=Profiles"});
    {
        lonset::TForm1 form;
        EXPECT_EQ(form.windowTitle(), "Profiles");
        EXPECT_EQ(form.font().family(), jp);
        EXPECT_EQ(form.font().pixelSize(), 12);
    }
    // With the file gone the texts are the built-in ones again, while the form made with true has
    // the same font as before.
    std::filesystem::remove(path("langjyuudan.ini"));
    lonset::TForm1 second(true);
    EXPECT_EQ(second.windowTitle(), "Specify longitudinal profiles");
    EXPECT_EQ(second.font().family(), jp);  // lonset2 keeps its fonts
}

TEST_F(LonsetDialog, TheInstallationsLanguageChoosesTheTexts)
{
    // An installation: the dialogs in Post/, the language choice in the program folder above.
    const QString post = dir.filePath("Post");
    ASSERT_TRUE(QDir().mkpath(post));
    for (const char* name : {"langjyuudan.ini", "langOudan.ini", "langheimen.ini"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(VEKS_SETTINGS_INSTALL_DIR "/") + name,
                                post + "/" + name));
    // The dialogs look for POST.ini in the program folder, which is moved to Post on the next
    // line, so it needs its own copy there. The forms below are built after that move.
    ASSERT_TRUE(QFile::copy(dir.filePath("POST.ini"), post + "/POST.ini"));
    SetProgramDir(post);
    // Rewrites the choice file one level above Post. A LangFile or form made before the call keeps
    // the language it has read, so each check builds a new one.
    auto choose = [this](const char* select) {
        write("EJSel.ini", {"[Language]", std::string("Select=") + select});
    };
    // Kana, kanji and full-width forms lie at U+3000 and above, Latin letters far below, so a
    // single such character marks a text as Japanese.
    auto japanese = [](const QString& text) {
        return std::any_of(text.begin(), text.end(),
                           [](QChar c) { return c.unicode() >= 0x3000; });
    };
    for (const char* name : {"langjyuudan.ini", "langOudan.ini", "langheimen.ini"}) {
        choose("1");
        EXPECT_EQ(LangFile(post + "/" + name).lang(), "EN") << name;
        // The blanks around the number must not matter: " 0 " selects Japanese just as "0" does.
        choose(" 0 ");
        EXPECT_EQ(LangFile(post + "/" + name).lang(), "JP") << name;
    }
    choose("1");
    {
        lonset::TForm1 form;
        form.show();
        QStringList texts{form.windowTitle(), form.Label10->text(), form.Label11->text(),
                          form.GroupBox1->title(), form.GroupBox2->title()};
        for (const QString& t : texts)
            EXPECT_FALSE(japanese(t)) << t.toStdString();
        Grab(form, "TForm1-lonset-en");
    }
    choose("0");
    lonset::TForm1 form;
    EXPECT_TRUE(japanese(form.windowTitle())) << form.windowTitle().toStdString();
}

TEST_F(LonsetDialog, NoResultFileOffersNothing)
{
    // The boxes for times stay without items, while the four profile boxes still offer "-", so the
    // dialog opens instead of failing.
    std::filesystem::remove(casePath("Case.out"));
    lonset::TForm1 form;
    EXPECT_EQ(form.ComboBox1->count(), 0);
    EXPECT_EQ(Texts(form.ChoiceBoxes), QStringList({"-", "-", "-", "-"}));
}

class XssetDialog : public DialogFolder {
protected:
    void SetUp() override
    {
        DialogFolder::SetUp();
        CaseOut result;
        result.nx = 5;
        result.ny = 3;
        result.write(casePath("Case.out"));
        // The blanks in the second row must vanish when it is read and written again. The sections
        // run up to 13 although the result has 5 rows: the dialog takes its numbers from this file
        // and does not hold them against the result.
        write("Distance.txt", {"1,0", " 5 , 0.25 ", "9,0.5", "13,0.75"});
    }
};

TEST_F(XssetDialog, WritesChosenSectionNumbersAndEveryRow)
{
    xsset::TForm1 form;
    EXPECT_EQ(form.windowTitle(), "Specify cross sections");
    ASSERT_EQ(form.ChoiceBoxes.size(), 8u);
    EXPECT_EQ(form.ChoiceBoxes[0]->itemText(1), "0.25 (km)");
    EXPECT_EQ(form.ChoiceBoxes[0]->currentText(), "-");  // four sections: no preselection
    form.ComboBox1->setCurrentIndex(1);
    form.ComboBox2->setCurrentIndex(2);
    // Boxes 0 and 4 are set and those between stay at "-". The numbers are written without gaps:
    // item 1 is section 5 and item 2 is section 9, so the file says 2 and then 5 and 9.
    form.ChoiceBoxes[0]->setCurrentIndex(1);
    form.ChoiceBoxes[4]->setCurrentIndex(2);
    form.show();
    Grab(form, "xsset");
    form.OK->click();
    // All four rows of Distance.txt follow the choice, chosen or not, and the blanks of the second
    // row are gone.
    EXPECT_EQ(read("xsplot.ini"), "geomshape.txt\r\n9  2\r\n20  40\r\n0.25\r\n600.00(s)\r\n"
                                  "1200.00(s)\r\n2\r\n5  9  \r\n1,0\r\n5,0.25\r\n9,0.5\r\n"
                                  "13,0.75\r\n");
}

TEST_F(XssetDialog, MissingDistanceFileIsOneErrorAndEmptyBoxes)
{
    std::filesystem::remove(path("Distance.txt"));
    xsset::TForm1 form;
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_TRUE(messages.asked[0].text.contains("Distance.txt")) << messages.asked[0].text.toStdString();
    // Case.out is still there, yet the times are not offered either: without the distance table
    // the dialog fills none of its boxes.
    EXPECT_EQ(form.ComboBox1->count(), 0);
    EXPECT_EQ(form.ChoiceBoxes[0]->count(), 0);
}

}  // namespace

namespace {

TEST_F(XssetDialog, GridWindowStoresSidesAndComments)
{
    xsset::TForm1 form;
    // The grid window works on the dialog's own document, so what Button1 stores can be read from
    // form.Doc at the end.
    veks::settings::TForm2 grid(form.Doc);
    veks::settings::TSectionGrid* cells = grid.StringGrid1;
    ASSERT_EQ(cells->RowCount(), 1 + 4);
    EXPECT_EQ(cells->Cells(1, 0), QString::fromUtf8("距離標(km)"));
    EXPECT_EQ(cells->Cells(0, 2), "5");
    EXPECT_EQ(cells->Cells(2, 2), QString::fromUtf8("左"));
    EXPECT_FALSE(cells->SetCurrentCell(1, 2));  // number and distance are fixed
    ASSERT_TRUE(cells->SetCurrentCell(2, 3));
    QComboBox* side = cells->dropDown();
    EXPECT_TRUE(side->isVisibleTo(cells));
    // SetCurrentCell takes column, then row, but the model index takes row, then column: (2, 3)
    // and index(3, 2) are the same cell.
    EXPECT_EQ(side->geometry(), cells->visualRect(cells->model()->index(3, 2)));
    side->setCurrentIndex(1);
    // Setting the index in code does not emit activated, which Qt sends for a user's choice. The
    // test sends it, because the cell takes its text from that signal.
    emit side->activated(1);
    EXPECT_EQ(cells->Cells(2, 3), QString::fromUtf8("右"));
    grid.show();
    Grab(grid, "TForm2");
    ASSERT_TRUE(cells->SetCurrentCell(3, 4));
    EXPECT_FALSE(side->isVisibleTo(cells));
    // The dash switches the section off, but its comment is still stored. The planset wizard
    // refuses the same pair.
    cells->SetCells(2, 4, QString::fromUtf8("－"));
    cells->SetCells(3, 4, "bridge");
    grid.Button1->click();
    // Row 0 is the heading, so grid row 3 is Sections[2] and row 4 is Sections[3].
    EXPECT_EQ(form.Doc.Sections[2].Side, 1);
    EXPECT_EQ(form.Doc.Sections[3].Drawn, 0);
    EXPECT_EQ(form.Doc.Sections[3].Comment, "bridge");
    EXPECT_EQ(form.Doc.Sections[0].Drawn, 1);
}

}  // namespace
