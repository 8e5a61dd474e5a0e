/*
 * Runs the dialog from input files to settings file. Construction builds the controls, reads
 * POST.ini and the case files into Doc, and fills the lists from it. OK turns the texts in the
 * boxes back into item indexes, checks the time window, and writes the file; the dialog closes
 * only if that succeeds. The two kinds share all of this and differ in file names, texts, number
 * of boxes and the section table. List positions stand for positions in Doc, so lists and document
 * must stay in step.
 */
#include "TPlotSetForm.h"

#include "CommonLib.h"
#include "LangFile.h"
#include "MessageService.h"
#include "ProgramDir.h"
#include "SettingsFiles.h"
#include "TForm2.h"
#include "TextFile.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace veks::settings {

namespace {

const QString kNone = QStringLiteral("-");

QComboBox* EditableBox(const QString& name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // Without NoInsert, pressing Enter would add typed text as a new item, and SelectedIndex would
    // then accept it as a real choice.
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QLabel* NamedLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// Shows no item, with the text in the edit field.
void ShowText(QComboBox* box, const QString& text)
{
    // The index goes first: changing it to -1 clears the edit field and would wipe a text set
    // before it.
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

}  // namespace

// Looks up the visible text instead of asking for currentIndex(), which stays at -1 after ShowText
// and need not follow what the user types.
int SelectedIndex(const QComboBox* box)
{
    return box->findText(box->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

TPlotSetForm::TPlotSetForm(Kind kind, bool fontStep, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_fontStep(fontStep)
{
    // FormCreate fills and renames controls, so build() has to come first.
    build();
    FormCreate();
}

void TPlotSetForm::build()
{
    setObjectName(QStringLiteral("TForm1"));
    SetDesignFont(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    GroupBox1 = new QGroupBox(QString::fromUtf8("出力時間(s)"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Label11 = NamedLabel(QStringLiteral("Label11"),
                         QString::fromUtf8("表示させたい時間を指定してください。"), GroupBox1);
    Label11->setWordWrap(true);
    ComboBox1 = EditableBox(QStringLiteral("ComboBox1"), GroupBox1);
    Label1 = NamedLabel(QStringLiteral("Label1"), QString::fromUtf8("～"), GroupBox1);
    ComboBox2 = EditableBox(QStringLiteral("ComboBox2"), GroupBox1);
    ShowText(ComboBox1, QString::fromUtf8("開始"));
    ShowText(ComboBox2, QString::fromUtf8("終了"));
    Button2 = new QPushButton(sections() ? QStringLiteral("Cancel ") : QStringLiteral("Cancel"),
                              this);
    Button2->setObjectName(QStringLiteral("Button2"));
    GroupBox2 = new QGroupBox(sections() ? QString::fromUtf8("距離標")
                                         : QString::fromUtf8("縦断座標番号"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    Label10 = NamedLabel(
        QStringLiteral("Label10"),
        sections() ? QString::fromUtf8("表示させたい横断図の距離標を選択してください。(最大8つ)")
                   : QString::fromUtf8("表示させたい縦断座標番号を選択してください。(最大4つ)"),
        GroupBox2);
    Label10->setWordWrap(true);
    const int count = sections() ? 8 : 4;
    for (int k = 0; k < count; ++k) {
        // Numbering goes on from the two time boxes and from Label1, hence the offsets 3 and 2.
        ChoiceBoxes.push_back(EditableBox(QStringLiteral("ComboBox%1").arg(k + 3), GroupBox2));
        ShowText(ChoiceBoxes.back(), kNone);
        ChoiceLabels.push_back(NamedLabel(QStringLiteral("Label%1").arg(k + 2),
                                          QStringLiteral("%1:").arg(k + 1), GroupBox2));
    }

    auto* times = new QVBoxLayout(GroupBox1);
    times->addWidget(Label11);
    auto* window = new QHBoxLayout;
    window->addWidget(ComboBox1, 1);
    window->addWidget(Label1);
    window->addWidget(ComboBox2, 1);
    times->addLayout(window);

    auto* choices = new QVBoxLayout(GroupBox2);
    choices->addWidget(Label10);
    auto* grid = new QGridLayout;
    // Boxes run down the first column pair, then down the second. With eight boxes there are 4
    // rows, so k = 5 lands in row 1, its label in column 2 and its box in column 3.
    const int rows = count / 2;
    for (int k = 0; k < count; ++k) {
        grid->addWidget(ChoiceLabels[k], k % rows, 2 * (k / rows));
        grid->addWidget(ChoiceBoxes[k], k % rows, 2 * (k / rows) + 1);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    choices->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OK);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2, 1);
    layout->addLayout(buttons);
    if (sections())
        setFixedSize(384, 327);
    else
        setFixedSize(360, 322);

    connect(OK, &QPushButton::clicked, this, &TPlotSetForm::OKClick);
    connect(Button2, &QPushButton::clicked, this, &TPlotSetForm::Button2Click);
}

void TPlotSetForm::FormCreate()
{
    // Either order of language and lists works, because FillCombos puts back the time texts it
    // finds. With sections the language comes first, so the dialog is already translated if a
    // failed Distance.txt read ends the set-up early with empty lists.
    if (!sections()) {
        ReadPostIni();
        ReadCaseOut();
        FillCombos();
        SelectDefaultItems();
        LoadLanguage();
        return;
    }
    LoadLanguage();
    ReadPostIni();
    if (!ReadDistance())
        return;
    ReadCaseOut();
    FillCombos();
    SelectDefaultItems();
}

void TPlotSetForm::ReadPostIni()
{
    ReadPostIniInto(Doc, ProgramDir());
}

bool TPlotSetForm::ReadDistance()
{
    QString error;
    if (ReadDistanceInto(Doc, error))
        return true;
    MessageService::instance().message(error, QApplication::applicationDisplayName(),
                                       MsgType::Error, MsgButtons::Ok);
    return false;
}

void TPlotSetForm::ReadCaseOut()
{
    ReadCaseOutInto(Doc);
}

void TPlotSetForm::FillCombos()
{
    // The first item added to an empty combo box becomes current and replaces the edit text, so
    // the start and end words are saved here and restored at the end.
    const QString startText = ComboBox1->currentText();
    const QString endText = ComboBox2->currentText();
    for (const QString& time : Doc.Times) {
        ComboBox1->addItem(time + QStringLiteral("(s)"));
        ComboBox2->addItem(time + QStringLiteral("(s)"));
    }
    for (QComboBox* box : ChoiceBoxes) {
        if (sections()) {
            for (const TSectionRow& row : Doc.Sections)
                box->addItem(row.Distance + QStringLiteral(" (km)"));
        } else {
            for (int j = 1; j <= Doc.NJ; ++j)
                box->addItem(QString::number(j));
        }
        // The dash goes last, so that the items before it keep index + 1 equal to the section's
        // position or the profile number.
        box->addItem(kNone);
        ShowText(box, kNone);
    }
    ShowText(ComboBox1, startText);
    ShowText(ComboBox2, endText);
}

void TPlotSetForm::SelectDefaultItems()
{
    const int boxes = static_cast<int>(ChoiceBoxes.size());
    const int available = sections() ? static_cast<int>(Doc.Sections.size()) : Doc.NJ;
    // Spreads the defaults evenly. With 20 sections and 8 boxes the step is 2 and items 0, 2, up
    // to 14 are chosen. Rounding the step down keeps the last index below the count, so the dash
    // item is never hit. With fewer entries than boxes, each box stays at the dash.
    if (available >= boxes) {
        const int b = available / boxes;
        for (int k = 0; k < boxes; ++k)
            ChoiceBoxes[k]->setCurrentIndex(k * b);
    }
}

void TPlotSetForm::LoadLanguage()
{
    const LangFile lang(JoinPath(ProgramDir(), sections() ? QStringLiteral("langOudan.ini")
                                                          : QStringLiteral("langjyuudan.ini")));
    m_lang = lang.lang();
    // Completes the built-in English texts, which serve when the language file lacks a key.
    const QString what = sections() ? QStringLiteral("cross sections")
                                    : QStringLiteral("longitudinal profiles");
    setWindowTitle(lang.text(QStringLiteral("title"), QStringLiteral("Specify ") + what));
    Label11->setText(lang.text(
        QStringLiteral("C1"),
        QStringLiteral("Select time frame during which you want to show ") + what));
    GroupBox1->setTitle(lang.text(QStringLiteral("C2"),
                                  QStringLiteral("Time frame for output (in seconds)")));
    // These words replace whatever the time boxes show. They are not list items, so OK is refused
    // until a time is picked in both boxes.
    ShowText(ComboBox1, lang.text(QStringLiteral("C3"), QStringLiteral("Start")));
    ShowText(ComboBox2, lang.text(QStringLiteral("C4"), QStringLiteral("End")));
    Label10->setText(lang.text(
        QStringLiteral("C5"),
        sections() ? QStringLiteral("Select kilometer posts of cross sections you want to show "
                                    "(you can select kilometer posts of up to eight cross "
                                    "sections)")
                   : QStringLiteral("Select the number of longitudinal profile you want to show "
                                    "that corresponds to the coordinates of the cross section "
                                    "(you can select numbers for up to four profiles)")));
    GroupBox2->setTitle(lang.text(QStringLiteral("C6"),
                                  sections() ? QStringLiteral("Kilometer posts")
                                             : QStringLiteral("Numbers of longitudinal profiles")));
    m_timeMessage = lang.text(
        QStringLiteral("C7"),
        QStringLiteral("Wrong output time has been specified. End time may have been earlier "
                       "than start time, or no time may have been specified. "));
    if (m_fontStep)
        ApplyLanguageFont(this, m_lang);
}

// One path for reading the old head and writing the new file, so the head lines carry over from
// one run to the next.
QString TPlotSetForm::settingsPath() const
{
    return JoinPath(ProgramDir(), sections() ? QStringLiteral("xsplot.ini")
                                             : QStringLiteral("lonplot.ini"));
}

void TPlotSetForm::OKClick()
{
    if (!CheckTimes())
        return;
    // The old head must be read before the write below replaces the file.
    LoadIniHead();
    CollectChosenItems();
    QStringList lines = Doc.Head;
    // After the four head lines come start, end, the count and one line of numbers. Profiles 1 and
    // 3 give the count "2" and the line "1  3  ".
    lines << Doc.StartItem << Doc.EndItem << QString::number(Doc.Chosen.size());
    QString numbers;
    // n is an item index plus 1, so n - 1 finds the section, whose own number text is written; a
    // profile's number is n itself.
    for (int n : Doc.Chosen) {
        numbers += (sections() ? Doc.Sections[n - 1].Number : QString::number(n))
                   + QStringLiteral("  ");
    }
    lines << numbers;
    if (sections()) {
        for (const TSectionRow& row : Doc.Sections)
            lines << row.Number + QStringLiteral(",") + row.Distance;
    }
    // On failure the dialog stays open with its choices, so the user can try again.
    if (!writeTextLinesCrLf(settingsPath(), lines)) {
        ShowErrorBox((m_lang == QLatin1String("JP")
                          ? QString::fromUtf8("設定ファイルを書き込めません：")
                          : QStringLiteral("The settings file cannot be written: "))
                     + settingsPath());
        return;
    }
    accept();
}

bool TPlotSetForm::CheckTimes()
{
    const int s = SelectedIndex(ComboBox1);
    const int e = SelectedIndex(ComboBox2);
    // Indexes are compared, not times, so the order is that of the result file. Equal indexes pass
    // and give a window of one time. Typing "3600" for the item "3600(s)" matches nothing and is
    // refused.
    if (s < 0 || e < 0 || e < s) {
        QApplication::beep();
        ShowErrorBox(m_timeMessage);
        return false;
    }
    // The item text is stored with its "(s)" suffix and reaches the file that way.
    Doc.StartItem = ComboBox1->itemText(s);
    Doc.EndItem = ComboBox2->itemText(e);
    return true;
}

void TPlotSetForm::LoadIniHead()
{
    // Read at OK and not at start-up, so head lines edited while the dialog is open are kept. The
    // margin is only the default for the fourth line.
    Doc.Head = LoadSettingsHead(settingsPath(),
                                sections() ? QStringLiteral("0.25") : QStringLiteral("0.30"));
}

void TPlotSetForm::CollectChosenItems()
{
    Doc.Chosen.clear();
    for (QComboBox* box : ChoiceBoxes) {
        const int index = SelectedIndex(box);
        // The dash is an item too, so its index is not negative; without the text test it would
        // add a number one past the last entry. Numbers keep the order of the boxes, and one
        // picked twice is entered twice.
        if (box->currentText() != kNone && index >= 0)
            Doc.Chosen.push_back(index + 1);
    }
}

void TPlotSetForm::Button2Click()
{
    reject();
}

void TPlotSetForm::reject()
{
    // The result path comes from POST.ini; when it is empty nothing is deleted and the dialog just
    // closes.
    DeletePlotFile(Doc.ResultPath,
                   sections() ? QStringLiteral("xsplot.plt") : QStringLiteral("lonplot.plt"));
    QDialog::reject();
}

void TPlotSetForm::Button1Click()
{
    // Only drawing flags, sides and comments can come back from the grid, so the lists filled from
    // the distances still match Doc.
    TForm2 grid(Doc, this);
    grid.exec();
}

}  // namespace veks::settings
