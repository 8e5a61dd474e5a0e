// A first session in English: every window it opens shows its texts from the English language
// file, and none of them keeps a Japanese text.

#include "MainTestSupport.h"

#include "LanguageChoice.h"
#include "StringGrid.h"
#include "TCaseRun.h"
#include "TFormSet.h"
#include "TRProject.h"
#include "TRSurEdit.h"
#include "TSectionEditorSeam.h"
#include "TVanteoLib.h"
#include "TVeksParts.h"
#include "TextFile.h"
#include "TfrmCompCase.h"
#include "TfrmCompDlg.h"
#include "TfrmMain.h"
#include "TfrmNewDlg.h"
#include "TfrmParamEdit.h"
#include "TfrmVanteo.h"
#include "TfrmYokodanEdit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Tests for CJK punctuation and kana, the common ideographs, and the half- and full-width forms,
// so a full-width digit or an ideographic space counts too. Ideographs beyond the 16-bit range
// arrive as surrogate pairs and are not matched.
bool HasJapanese(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x30ff) || (u >= 0x4e00 && u <= 0x9fff) ||
            (u >= 0xff00 && u <= 0xffef))
            return true;
    }
    return false;
}

// Every text a window shows or hints, with where it is, that holds Japanese. Texts a user
// typed (edit fields, memos) and the data grids' values are the user's, not the window's.
QStringList JapaneseTexts(QWidget& window)
{
    QStringList found;
    // Adds one entry per offending text, with the object's name and the kind of text, so that a
    // failure shows where to look.
    auto check = [&found](const QObject* o, const QString& what, const QString& text) {
        if (HasJapanese(text))
            found << o->objectName() + "." + what + ": " + text;
    };
    check(&window, "windowTitle", window.windowTitle());
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    // findChildren returns only descendants, so the window is added to have its own tool tip
    // checked as well.
    widgets.prepend(&window);
    for (QWidget* w : widgets) {
        check(w, "toolTip", w->toolTip());
        if (auto* l = qobject_cast<QLabel*>(w))
            check(w, "text", l->text());
        auto* tool = qobject_cast<QToolButton*>(w);
        // The text of an icon-only button is not seen while it has a picture. Without one Qt draws
        // the text instead, so such a button is still checked.
        const bool pictureOnly = tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly &&
                                 !tool->icon().isNull();
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && !pictureOnly)
            check(w, "text", b->text());
        if (auto* g = qobject_cast<QGroupBox*>(w))
            check(w, "title", g->title());
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                check(w, "tab", t->tabText(i));
        // The items of an editable box may be what a user typed, so only fixed lists are read.
        if (auto* c = qobject_cast<QComboBox*>(w); c && !c->isEditable())
            for (int i = 0; i < c->count(); ++i)
                check(w, "item", c->itemText(i));
        if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
            for (int i = 0; i < tree->columnCount(); ++i)
                check(w, "header", tree->headerItem()->text(i));
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                check(w, "item", tree->topLevelItem(i)->text(0));
        }
        // Only column 0 is read, as the captions of the rows; the other columns hold data.
        if (auto* grid = qobject_cast<StringGrid*>(w))
            for (int r = 0; r < grid->RowCount(); ++r)
                check(w, "row", grid->Cells(0, r));
        if (auto* bar = qobject_cast<QStatusBar*>(w))
            check(w, "status", bar->currentMessage());
    }
    // Actions are not widgets, so the loop above does not reach them. Hidden ones show no text and
    // are passed over.
    for (QAction* a : window.findChildren<QAction*>()) {
        if (a->isVisible() && a->parent() != nullptr) {
            check(a, "text", a->text());
            check(a, "toolTip", a->toolTip());
        }
    }
    return found;
}

class EnglishSession : public MainFixture {
protected:
    void SetUp() override
    {
        MainFixture::SetUp();
        // The language is chosen before the main window is made, so that the windows are built
        // with English texts from the start.
        ASSERT_TRUE(writeTextLinesCrLf(bin + "EJSel.ini", {"[Language]", "Select=1"}));
        ResetLanguageChoice();
        main = ShowMainWindow(realParts, {CopySample()});
        // A fatal failure in SetUp keeps the test body from running, so no test works on a window
        // that has already ended.
        ASSERT_FALSE(main->Ended);
        QCoreApplication::processEvents();
    }

    // Lets pending events run first, so that texts set by them are in place. It uses EXPECT, so
    // one run reports the faults of all the windows and still grabs each screen.
    void ExpectEnglish(QWidget& window, const QString& className)
    {
        QCoreApplication::processEvents();
        const QStringList found = JapaneseTexts(window);
        EXPECT_TRUE(found.isEmpty()) << className.toStdString() << ":\n"
                                     << found.join('\n').toStdString();
        GrabScreen(window, className + "-en");
    }

    TVeksParts realParts;
    TfrmMain* main = nullptr;
};

TEST_F(EnglishSession, EveryWindowOfAFirstSessionShowsNoJapanese)
{
    ExpectEnglish(*main, "TfrmMain");

    // The case tree, and the parameter editor from it.
    main->mCompCaseClick();
    TfrmCompCase& tree = *forms->frmCompCase;
    ASSERT_TRUE(tree.isVisible());
    // The parameter editor is opened from the tree, so an item is selected before its button
    // handler runs.
    tree.TreeView1->setCurrentItem(tree.TreeView1->topLevelItem(0));
    ExpectEnglish(tree, "TfrmCompCase");
    bool edited = false;
    // The handler runs only when the dialog is really shown. Without the edited flag, an editor
    // that never opened would let the test pass with its texts unchecked.
    messages->answerDialog([&](QDialog& d) {
        ExpectEnglish(d, "TfrmParamEdit");
        edited = true;
        return int(QDialog::Rejected);
    });
    tree.ToolButton6Click();
    EXPECT_TRUE(edited);
    tree.close();

    // The run dialog.
    forms->frmCompDlg->FormShow();
    forms->frmCompDlg->show();
    ExpectEnglish(*forms->frmCompDlg, "TfrmCompDlg");
    forms->frmCompDlg->close();

    // The survey-section editor.
    main->Project().SurEdit->CurSection = 1;
    forms->SectionEditor->Open();
    ExpectEnglish(*forms->SectionEditor->Window(), "TfrmYokodanEdit");
    forms->SectionEditor->Window()->close();

    // The new-project dialog.
    forms->frmNewDlg->FormShow();
    ExpectEnglish(*forms->frmNewDlg, "TfrmNewDlg");
}

TEST_F(EnglishSession, TheViewerShowsNoJapanese)
{
    const QString plot = work + "page.plt";
    ASSERT_TRUE(writeTextLinesCrLf(plot, {"NP   1", "CL  1255  0  0",
                                          "RE   96.00   96.00   64.00   64.00",
                                          "PL    0.00    0.00 999"}));
    TfrmVanteo* viewer = TVanteoLib::ShowViewer(plot, QString());
    ASSERT_NE(viewer, nullptr);
    ExpectEnglish(*viewer, "TfrmVanteo");
    // ShowViewer leaves the window to its caller here, so the test deletes it.
    delete viewer;
}

// Every tool button of every tool bar of the windows: a picture, no bare number, a hint.
QStringList ButtonFaults(QWidget& window)
{
    QStringList faults;
    for (QToolBar* bar : window.findChildren<QToolBar*>()) {
        for (QToolButton* b : bar->findChildren<QToolButton*>()) {
            if (b->objectName().isEmpty() || b->objectName().startsWith("qt_"))
                continue;   // the bar's own extension button
            const QString name = window.objectName() + "." + b->objectName();
            if (b->icon().isNull())
                faults << name + ": no picture";
            const bool textShown = b->toolButtonStyle() != Qt::ToolButtonIconOnly;
            bool number = false;
            // toInt sets the flag only if the whole text is an integer: "193" is a number, "Zoom
            // 2" is not.
            b->text().trimmed().toInt(&number);
            // An icon-only button with the text "193" and a picture passes this check. Without the
            // picture the number would be what the user sees, so it is reported in addition to the
            // missing picture.
            if (number && (textShown || b->icon().isNull()))
                faults << name + ": shows the number " + b->text();
            // Only a button that shows no text needs a hint to say what it does.
            if (!textShown && b->toolTip().trimmed().isEmpty())
                faults << name + ": no hint";
        }
    }
    return faults;
}

TEST_F(EnglishSession, EveryToolButtonHasAPictureAndAHint)
{
    main->mCompCaseClick();
    main->Project().SurEdit->CurSection = 1;
    forms->SectionEditor->Open();
    const QString plot = work + "page.plt";
    ASSERT_TRUE(writeTextLinesCrLf(plot, {"NP   1", "PL    0.00    0.00 999"}));
    // Held to the end of the test, so that the viewer is among the top-level widgets searched
    // below and is deleted afterwards.
    std::unique_ptr<TfrmVanteo> viewer(TVanteoLib::ShowViewer(plot, QString()));
    QStringList faults;
    int bars = 0;
    // topLevelWidgets also returns hidden windows, so a tool bar is checked even if its window was
    // never shown.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        bars += int(w->findChildren<QToolBar*>().size());
        faults << ButtonFaults(*w);
    }
    // Guards against an empty search: with no bars found there would be no faults either.
    EXPECT_GE(bars, 9);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    for (int n : {24, 41, 191, 36})
        EXPECT_FALSE(main->ToolButton(n)->toolTip().isEmpty()) << n;
    // An exact text shows that the hint comes from the English texts, which a check for a
    // non-empty one would not.
    EXPECT_EQ(main->ToolButton(193)->toolTip(), "Zoom in");
}

}  // namespace
