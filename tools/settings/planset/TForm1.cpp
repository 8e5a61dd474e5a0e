/*
 * Leads the user page by page through the settings of a plan-view plot and writes them to
 * planset.ini. The constructor builds the widgets, then loads the language texts, reads the case
 * into Doc and fills the boxes from it. Next and Back choose the following page from the current
 * page and the selected kind of view, and Next first runs the page's check. OK copies the section
 * grid back into Doc and writes the file from Doc and the boxes. The kind number, taken from the
 * position in the first drop-down, steers both the page path and the layout of the file.
 */
#include "planset/TForm1.h"

#include "CommonLib.h"
#include "LangFile.h"
#include "MessageService.h"
#include "ProgramDir.h"
#include "SettingsFiles.h"
#include "TSectionGrid.h"
#include "TextFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace planset {

using veks::settings::LangFile;
using veks::settings::TSectionGrid;

namespace {

// Third word handed to the grid beside the left and right words; unlike those two it does not come
// from the language file.
const QString kNone = QStringLiteral("-");
// Built-in text of the six notes beside the number boxes; LoadLanguage replaces it with entry C9.
const QString kWholeNumberNote = QString::fromUtf8("*) 0より大きい整数");

// Returns the widget it was given, with its own type kept by the template, so creating, naming and
// storing a widget fit in one expression.
template <class Widget>
Widget* Named(Widget* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// Wraps long texts, because the window has a fixed size and the length of a translated text is not
// known here.
QLabel* Label(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = Named(new QLabel(text, parent), name);
    label->setWordWrap(true);
    return label;
}

QLineEdit* Edit(const QString& name, QWidget* parent)
{
    return Named(new QLineEdit(parent), name);
}

// Blanks around the number are allowed. Empty text, "2.5" and "2147483648" (one above the int
// range) clear ok; "0" and "-3" parse but fail the second test.
bool IsPositiveWholeNumber(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok && v > 0;
}

// A row of the form: label, edit box, note.
void AddEditRow(QGridLayout* grid, int row, QLabel* label, QLineEdit* edit, QLabel* note)
{
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(note, row, 2);
}

}  // namespace

// The order matters: FormCreate fills widgets that exist only after build has run.
TForm1::TForm1(QWidget* parent) : QDialog(parent)
{
    build();
    FormCreate();
}

// Needs pgcSetupWizard to exist. The order in which pages are added does not set the order in
// which they are shown; btnNextClick and btnBackClick pick pages by pointer.
QWidget* TForm1::addPage(const QString& name)
{
    auto* page = Named(new QWidget(pgcSetupWizard), name);
    pgcSetupWizard->addWidget(page);
    return page;
}

// Creates the widgets page by page, then the button bar, and connects the buttons last. The
// Japanese texts set here are placeholders until LoadLanguage runs; Label1, the sign between the
// two times, is the one label that keeps its text.
void TForm1::build()
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QString::fromUtf8("平面図の設定ウィザード"));
    // No title-bar buttons: the wizard ends by OK or Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    veks::settings::SetDesignFont(this);
    pgcSetupWizard = Named(new QStackedWidget(this), QStringLiteral("pgcSetupWizard"));

    tbsInit = addPage(QStringLiteral("tbsInit"));
    Label2 = Label(QStringLiteral("Label2"), QString::fromUtf8("描画する平面図を選んでください。"),
                   tbsInit);
    Label13 = Label(QStringLiteral("Label13"), QString::fromUtf8("平面図のタイプ"), tbsInit);
    cmbDrawType = Named(new QComboBox(tbsInit), QStringLiteral("cmbDrawType"));
    auto* init = new QGridLayout(tbsInit);
    init->addWidget(Label2, 0, 0, 1, 2);
    init->addWidget(Label13, 1, 0);
    init->addWidget(cmbDrawType, 1, 1);
    init->setRowStretch(2, 1);

    tbsTimeSpan = addPage(QStringLiteral("tbsTimeSpan"));
    Label3 = Label(QStringLiteral("Label3"),
                   QString::fromUtf8("出力する時間の範囲を選択してください。"), tbsTimeSpan);
    Label14 = Label(QStringLiteral("Label14"), QString::fromUtf8("出力時間範囲"), tbsTimeSpan);
    label333 = Label(QStringLiteral("label333"), QString::fromUtf8("出力開始時間(秒)"),
                     tbsTimeSpan);
    Label12 = Label(QStringLiteral("Label12"), QString::fromUtf8("出力終了時間(秒)"),
                    tbsTimeSpan);
    Label1 = Label(QStringLiteral("Label1"), QString::fromUtf8("～"), tbsTimeSpan);
    cmbStartTime = Named(new QComboBox(tbsTimeSpan), QStringLiteral("cmbStartTime"));
    cmbEndTime = Named(new QComboBox(tbsTimeSpan), QStringLiteral("cmbEndTime"));
    auto* span = new QGridLayout(tbsTimeSpan);
    span->addWidget(Label3, 0, 0, 1, 3);
    span->addWidget(Label14, 1, 0, 1, 3);
    span->addWidget(label333, 2, 0);
    span->addWidget(Label12, 2, 2);
    span->addWidget(cmbStartTime, 3, 0);
    span->addWidget(Label1, 3, 1);
    span->addWidget(cmbEndTime, 3, 2);
    span->setRowStretch(4, 1);

    tbsStreamLine = addPage(QStringLiteral("tbsStreamLine"));
    Label4 = Label(QStringLiteral("Label4"), QString::fromUtf8("描画する流線の設定を行ってください。"),
                   tbsStreamLine);
    label44 = Label(QStringLiteral("label44"), QString::fromUtf8("出力する流線の数"),
                    tbsStreamLine);
    Label16 = Label(QStringLiteral("Label16"), kWholeNumberNote, tbsStreamLine);
    edCountofStreamLine = Edit(QStringLiteral("edCountofStreamLine"), tbsStreamLine);
    auto* stream = new QGridLayout(tbsStreamLine);
    stream->addWidget(Label4, 0, 0, 1, 3);
    AddEditRow(stream, 1, label44, edCountofStreamLine, Label16);
    stream->setRowStretch(2, 1);

    tbsParticleTrace = addPage(QStringLiteral("tbsParticleTrace"));
    QWidget* p = tbsParticleTrace;
    Label6 = Label(QStringLiteral("Label6"),
                   QString::fromUtf8("描画するパーティクルトレースの設定を行ってください。"), p);
    Label7 = Label(QStringLiteral("Label7"),
                   QString::fromUtf8("上流端から１度に出力するマーカーの数"), p);
    Label10 = Label(QStringLiteral("Label10"), QString::fromUtf8("出力するマーカーの最大数"), p);
    Label8 = Label(QStringLiteral("Label8"), QString::fromUtf8("図面に出力する間隔(秒)"), p);
    Label9 = Label(QStringLiteral("Label9"),
                   QString::fromUtf8("上流端におけるマーカーの出力間隔(秒)"), p);
    Label17 = Label(QStringLiteral("Label17"), kWholeNumberNote, p);
    Label18 = Label(QStringLiteral("Label18"), kWholeNumberNote, p);
    Label19 = Label(QStringLiteral("Label19"), kWholeNumberNote, p);
    Label20 = Label(QStringLiteral("Label20"), kWholeNumberNote, p);
    EdCountofParticle = Edit(QStringLiteral("EdCountofParticle"), p);
    edMaximumParticle = Edit(QStringLiteral("edMaximumParticle"), p);
    edOutputTimeInterval = Edit(QStringLiteral("edOutputTimeInterval"), p);
    edParticleTimeInterval = Edit(QStringLiteral("edParticleTimeInterval"), p);
    auto* particle = new QGridLayout(p);
    particle->addWidget(Label6, 0, 0, 1, 3);
    AddEditRow(particle, 1, Label7, EdCountofParticle, Label17);
    AddEditRow(particle, 2, Label10, edMaximumParticle, Label18);
    AddEditRow(particle, 3, Label8, edOutputTimeInterval, Label19);
    AddEditRow(particle, 4, Label9, edParticleTimeInterval, Label20);
    particle->setRowStretch(5, 1);

    tbsOudan = addPage(QStringLiteral("tbsOudan"));
    Label11 = Label(QStringLiteral("Label11"),
                    QString::fromUtf8("平面図上に表示する横断図の位置を設定します。"), tbsOudan);
    StringGrid1 = Named(new TSectionGrid(QStringLiteral("cmbCell"), tbsOudan),
                        QStringLiteral("StringGrid1"));
    // The drop-down comes from the grid, so the form just keeps a pointer to it and does not
    // create one of its own.
    cmbCell = StringGrid1->dropDown();
    // Lets the user type text as well as pick an entry.
    cmbCell->setEditable(true);
    Label5 = Label(QStringLiteral("Label5"),
                   QString::fromUtf8("*)コメントは断面を表示させる距離標についてのみ、設定可能です。"),
                   tbsOudan);
    auto* oudan = new QVBoxLayout(tbsOudan);
    oudan->addWidget(Label11);
    oudan->addWidget(StringGrid1, 1);
    oudan->addWidget(Label5);

    tbsDistance = addPage(QStringLiteral("tbsDistance"));
    Label15 = Label(QStringLiteral("Label15"),
                    QString::fromUtf8("平面図上に表示する距離標の間隔を設定してください。距離標を"
                                      "表示させない場合、「距離標を表示しない」にチェックをつけて"
                                      "ください。"),
                    tbsDistance);
    Label21 = Label(QStringLiteral("Label21"), QString::fromUtf8("何断面ごとに距離標を表示するか"),
                    tbsDistance);
    Label22 = Label(QStringLiteral("Label22"), kWholeNumberNote, tbsDistance);
    edDistance = Edit(QStringLiteral("edDistance"), tbsDistance);
    chkIsShowDistance = Named(new QCheckBox(QString::fromUtf8("距離標を表示しない"), tbsDistance),
                              QStringLiteral("chkIsShowDistance"));
    auto* distance = new QGridLayout(tbsDistance);
    distance->addWidget(Label15, 0, 0, 1, 3);
    AddEditRow(distance, 1, Label21, edDistance, Label22);
    distance->addWidget(chkIsShowDistance, 2, 0, 1, 3);
    distance->setRowStretch(3, 1);

    Panel1 = Named(new QFrame(this), QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    btnBack = Named(new QPushButton(QString::fromUtf8("<<  戻る"), Panel1),
                    QStringLiteral("btnBack"));
    btnNext = Named(new QPushButton(QString::fromUtf8("次へ  >>"), Panel1),
                    QStringLiteral("btnNext"));
    btnOK = Named(new QPushButton(QStringLiteral("OK"), Panel1), QStringLiteral("btnOK"));
    Button2 = Named(new QPushButton(QStringLiteral("Cancel"), Panel1), QStringLiteral("Button2"));
    auto* buttons = new QHBoxLayout(Panel1);
    buttons->addStretch(1);
    buttons->addWidget(btnBack);
    buttons->addWidget(btnNext);  // OK takes the place of Next on the last page
    buttons->addWidget(btnOK);
    buttons->addWidget(Button2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pgcSetupWizard, 1);
    layout->addWidget(Panel1);
    // A fixed size keeps the layout the same on each page, whatever the length of the texts.
    setFixedSize(511, 388);

    connect(btnNext, &QPushButton::clicked, this, &TForm1::btnNextClick);
    connect(btnBack, &QPushButton::clicked, this, &TForm1::btnBackClick);
    connect(btnOK, &QPushButton::clicked, this, &TForm1::btnOKClick);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    // The clicked signal comes from the user's action and not from a setChecked call in code, so a
    // program change of the tick would have to call the handler itself.
    connect(chkIsShowDistance, &QCheckBox::clicked, this, &TForm1::chkIsShowDistanceClick);
}

void TForm1::FormCreate()
{
    InitWizard();
}

// Fills the form in a fixed order: language texts first, since the kinds and grid headers come
// from them, then the case data, then the boxes that show it.
void TForm1::InitWizard()
{
    LoadLanguage();
    pgcSetupWizard->setCurrentWidget(tbsInit);
    // Done before the files are read, so the first page has its right buttons even when the
    // reading fails and the method returns early.
    UpdateButtons();
    veks::settings::ReadPostIniInto(Doc, ProgramDir());
    QString error;
    // After a failure the dialog still opens, but the drop-downs stay empty. CheckTimeSpan then
    // finds index -1 and refuses, so the wizard cannot get past the time page and no settings file
    // is written.
    if (!veks::settings::ReadDistanceInto(Doc, error)) {
        MessageService::instance().message(error, QStringLiteral("planset"), MsgType::Error,
                                           MsgButtons::Ok);
        return;
    }
    veks::settings::ReadCaseOutInto(Doc);
    for (const QString& kind : m_kinds)
        cmbDrawType->addItem(kind);
    // Result columns follow the five fixed kinds, starting with the eighth. f counts from 1, hence
    // the f - 1. With 9 columns, entries 6 and 7 are ColumnNames[7] and ColumnNames[8]; with fewer
    // than 8 nothing is added. Kind k above 5 is therefore ColumnNames[k + 1], which btnOKClick
    // relies on.
    const int m = static_cast<int>(Doc.ColumnNames.size());
    for (int f = 8; f <= m; ++f)
        cmbDrawType->addItem(Doc.ColumnNames[f - 1]);
    cmbDrawType->setCurrentIndex(0);
    // Both lists get the same times in the same order, so CheckTimeSpan can compare positions
    // instead of parsing the texts.
    for (const QString& time : Doc.Times) {
        cmbStartTime->addItem(time + QStringLiteral("(s)"));
        cmbEndTime->addItem(time + QStringLiteral("(s)"));
    }
    // Start and end both begin at the first time, a window of a single time, which CheckTimeSpan
    // accepts. Without any times the index is -1 and the check fails.
    cmbStartTime->setCurrentIndex(Doc.Times.isEmpty() ? -1 : 0);
    cmbEndTime->setCurrentIndex(Doc.Times.isEmpty() ? -1 : 0);
    EdCountofParticle->setText(QString::number(Doc.NJ));
    // The default maximum is ten times the default number per output, so NJ = 20 gives 200. The LL
    // makes the product 64 bits wide, so a large NJ cannot overflow an int.
    edMaximumParticle->setText(QString::number(10LL * Doc.NJ));
    edOutputTimeInterval->setText(Doc.OutputInterval);
    edParticleTimeInterval->setText(Doc.OutputInterval);
    edCountofStreamLine->setText(QString::number(Doc.NJ));
    // Clears the marks before the grid is filled, so the wizard starts with no section chosen for
    // drawing, whatever the readers left in the rows.
    for (veks::settings::TSectionRow& row : Doc.Sections)
        row.Drawn = 0;
    FillSectionGrid();
    edDistance->setText(QStringLiteral("1"));
}

// Looks up each text by its key and passes the English wording along as the built-in text. Must
// run before InitWizard fills the kinds and the grid, which use the members set here.
void TForm1::LoadLanguage()
{
    const LangFile lang(JoinPath(ProgramDir(), QStringLiteral("langheimen.ini")));
    m_lang = lang.lang();
    auto t = [&lang](const char* key, const char* builtIn) {
        return lang.text(QString::fromLatin1(key), QString::fromUtf8(builtIn));
    };
    setWindowTitle(t("title", "Wizard for providing settings for the plan view"));
    Label2->setText(t("C1", "Select the plan view to be drawn"));
    Label13->setText(t("C2", "Types of plan views"));
    Label3->setText(t("C3", "Select time frame during which you want to show plan view"));
    Label14->setText(t("C4", "Time frame for output"));
    label333->setText(t("C5", "Start of showing plan view (in seconds)"));
    Label12->setText(t("C6", "End of showing plan view (in seconds) "));
    Label4->setText(t("C7", "Set the streamlines setting to be drawn "));
    label44->setText(t("C8", "Number of streamlines"));
    const QString note = t("C9", "*Enter an integer larger than 0");
    // One entry serves the six notes, as the same rule holds for each number box.
    for (QLabel* label : {Label16, Label17, Label18, Label19, Label20, Label22})
        label->setText(note);
    Label6->setText(t("C10", "Set the particle trace setting to be drawn"));
    Label7->setText(t("C11", "Number of markers output at a time at the upstream end"));
    Label10->setText(t("C12", "Maximum number of markers output"));
    Label8->setText(t("C13", "Interval of output to the plan view (sec)"));
    Label9->setText(t("C14", "Interval of marker output at the upstream end"));
    Label11->setText(t("C15", "Specify positions of cross sections to be shown in the plan view"));
    Label5->setText(t("C16", "*Comments can be made only on the kilometer posts at which cross "
                             "sections are shown."));
    Label15->setText(t("C17", "Specify the spacing of kilometer posts to be shown in the plan "
                              "view. If you have no kilometer posts shown, check \"Show no "
                              "kilometer posts\"."));
    Label21->setText(t("C18", "Specify in number of cross sections the spacing of kilometer "
                              "posts that should be shown"));
    chkIsShowDistance->setText(t("C19", "Show no kilometer posts"));
    btnBack->setText(t("C20", "<<Back"));
    btnNext->setText(t("C31", "Next >>"));
    // The order fixes the kind numbers: the fourth entry is the streamline and the fifth the
    // particle trace, and kind() == 4 and kind() == 5 are tested in the paging and in the file
    // output. Moving an entry, or adding one, would break those tests and the shift to the result
    // columns.
    m_kinds = {t("C21", "Flow velocity vector diagram"), t("C22", "Velocity distribution diagram"),
               t("C23", "Bed variation"), t("C24", "Streamline"), t("C25", "Particle trace")};
    // One header for each of the four grid columns; the first is not translated.
    m_headers = {QStringLiteral("i"), t("C26", "kilometer posts"),
                 t("C27", "Drawing cross section"), t("C28", "Comments")};
    m_left = t("C29", "Left");
    m_right = t("C30", "Right");
    // Entry 0 is a filler so that the index equals the number in the key: messages[7] belongs to
    // M7 and is stored in m_messages[7]. The checks use these same numbers.
    const char* const messages[9] = {
        "",
        "Wrong output time has been specified. End time may have been earlier than start time, "
        "or no time may have been specified.",
        "Wrong \"number of markers output at once at the upstream end\" has been set.",
        "Wrong \"maximum number of output markers\" has been set",
        "Wrong \"interval of output to the drawing (in seconds)\" has been set.",
        "Wrong \"interval of marker output at the upstream end (in seconds)\" has been set.",
        "To show comments, select \"Left\" or \"Right\" in the \"Draw cross section\" screen.",
        "Wrong number of streamlines has been set.",
        "Wrong \"interval of cross sections at which kilometer posts should be displayed\" has "
        "been set.",
    };
    for (int k = 1; k <= 8; ++k)
        m_messages[k] = lang.text(QStringLiteral("M%1").arg(k), QString::fromUtf8(messages[k]));
    // m_lang is kept as a member because btnOKClick also needs it, to pick the language of its
    // write error.
    veks::settings::ApplyLanguageFont(this, m_lang);
}

void TForm1::FillSectionGrid()
{
    StringGrid1->setSideWords(m_left, m_right, kNone);
    StringGrid1->fill(Doc.Sections, m_headers);
    // The side column starts at x 188, where the drop-down stands over it.
    StringGrid1->SetColWidths(0, 64);
    // With column 0 at 64, this width puts the side column at 64 + 124 = 188. Changing either
    // width moves the column away from that position.
    StringGrid1->SetColWidths(1, 124);
    StringGrid1->SetColWidths(2, 130);
    StringGrid1->SetColWidths(3, 150);
}

// Sets the buttons from the current page alone, so it must be called after each page change. On
// the section page OK is shown in place of Next, and on the first page Back is disabled.
void TForm1::UpdateButtons()
{
    QWidget* page = pgcSetupWizard->currentWidget();
    btnOK->setVisible(page == tbsOudan);
    btnNext->setVisible(page != tbsOudan);
    btnBack->setEnabled(page != tbsInit);
    btnNext->setEnabled(page != tbsOudan);
}

// Gives 1 for the first entry, 4 for the streamline, 5 for the particle trace and 6 or more for a
// result column. An empty list has index -1 and gives 0, which matches no kind.
int TForm1::kind() const
{
    return cmbDrawType->currentIndex() + 1;
}

// Only kinds 4 and 5 have a page of their own between the kilometre posts and the sections. Both
// paging directions use this choice, so Back returns along the way Next came.
QWidget* TForm1::pageAfterDistance() const
{
    if (kind() == 4)
        return tbsStreamLine;
    if (kind() == 5)
        return tbsParticleTrace;
    return tbsOudan;
}

// Each check stands behind its page test, so just the check of the current page runs and can show
// a message. A failed check leaves next null and the page stays. The section page has no next
// page; it ends with OK.
void TForm1::btnNextClick()
{
    QWidget* page = pgcSetupWizard->currentWidget();
    QWidget* next = nullptr;
    if (page == tbsInit)
        next = tbsTimeSpan;
    else if (page == tbsTimeSpan && CheckTimeSpan())
        next = tbsDistance;
    else if (page == tbsDistance && CheckDistanceSpacing())
        next = pageAfterDistance();
    else if (page == tbsStreamLine && CheckStreamLineCount())
        next = tbsOudan;
    else if (page == tbsParticleTrace && CheckParticleSettings())
        next = tbsOudan;
    if (next)
        pgcSetupWizard->setCurrentWidget(next);
    UpdateButtons();
}

// Going back runs no check and keeps what was typed. Wrong input cannot slip through this way,
// since moving forward again passes the same checks. From the section page the kind must be tested
// first, because for other kinds pageAfterDistance gives the section page itself.
void TForm1::btnBackClick()
{
    QWidget* page = pgcSetupWizard->currentWidget();
    QWidget* back = nullptr;
    if (page == tbsTimeSpan)
        back = tbsInit;
    else if (page == tbsDistance)
        back = tbsTimeSpan;
    else if (page == tbsStreamLine || page == tbsParticleTrace)
        back = tbsDistance;
    else if (page == tbsOudan)
        back = kind() == 4 || kind() == 5 ? pageAfterDistance() : tbsDistance;
    if (back)
        pgcSetupWizard->setCurrentWidget(back);
    UpdateButtons();
}

// Compares list positions, which stand for times because both lists follow Doc.Times. Start 3 with
// end 3 passes, start 3 with end 2 fails, and a list without a selection (-1) fails too. The focus
// goes to the start box in either case.
bool TForm1::CheckTimeSpan()
{
    const int s = cmbStartTime->currentIndex();
    const int e = cmbEndTime->currentIndex();
    if (s >= 0 && e >= s)
        return true;
    ShowWarningBox(m_messages[1]);
    cmbStartTime->setFocus();
    return false;
}

namespace {

// The first box whose text is no whole number above 0 gets its message and the focus.
bool CheckBoxes(const std::vector<std::pair<QLineEdit*, QString>>& boxes)
{
    // The order of the list is the order of checking, and the loop stops at the first bad box, so
    // one click shows at most one message.
    for (const auto& [box, message] : boxes) {
        if (!IsPositiveWholeNumber(box->text())) {
            ShowWarningBox(message);
            box->setFocus();
            return false;
        }
    }
    return true;
}

}  // namespace

// With the tick set, the spacing box is disabled and its text does not count: btnOKClick writes 0
// instead. The test is then skipped, so leftover text in the box cannot block the user.
bool TForm1::CheckDistanceSpacing()
{
    return chkIsShowDistance->isChecked() || CheckBoxes({{edDistance, m_messages[8]}});
}

bool TForm1::CheckStreamLineCount()
{
    return CheckBoxes({{edCountofStreamLine, m_messages[7]}});
}

// The boxes are listed from top to bottom as on the page, so the first message concerns the
// topmost wrong box. The two intervals must be whole seconds as well; "0.5" is refused.
bool TForm1::CheckParticleSettings()
{
    return CheckBoxes({{EdCountofParticle, m_messages[2]},
                       {edMaximumParticle, m_messages[3]},
                       {edOutputTimeInterval, m_messages[4]},
                       {edParticleTimeInterval, m_messages[5]}});
}

// Looks for a row that has a comment but no side chosen; a negative row means there is none.
// Otherwise the drop-down is opened at that row, so the user can choose the side at once.
bool TForm1::CheckCommentRows()
{
    const int row = StringGrid1->lastCommentWithoutSide();
    if (row < 0)
        return true;
    ShowErrorBox(m_messages[6]);
    StringGrid1->showDropDown(row);
    return false;
}

void TForm1::StoreGrid()
{
    StringGrid1->store(Doc.Sections);
}

void TForm1::btnOKClick()
{
    if (!CheckCommentRows())
        return;
    StoreGrid();
    const int k = kind();
    const int m = static_cast<int>(Doc.ColumnNames.size());
    QStringList lines;
    // For kind 6 the name is ColumnNames[7], the same column the first drop-down shows as entry 6.
    // value() gives an empty string when the list is too short. The name is filled in last, so a
    // percent sign in it is not taken for a placeholder.
    lines << QStringLiteral("%1,%2,%3").arg(k).arg(m - 8).arg(Doc.ColumnNames.value(k + 1));
    // The times are written as shown, with their suffix: a time of 3600 becomes "3600(s)".
    lines << cmbStartTime->currentText() << cmbEndTime->currentText();
    if (k == 4)
        lines << edCountofStreamLine->text();
    if (k == 5) {
        lines << EdCountofParticle->text() << edMaximumParticle->text()
              << edOutputTimeInterval->text() << edParticleTimeInterval->text();
    }
    // 0 stands for no kilometre posts. It cannot be mistaken for a spacing, because
    // CheckDistanceSpacing lets only numbers above 0 through.
    lines << (chkIsShowDistance->isChecked() ? QStringLiteral("0") : edDistance->text());
    // Writes the unmarked sections too, so the file has one row for each section. Number 12 at
    // 3.5, drawn 1, side 0, without a comment gives "12,3.5,1,0,,". The texts go into one arg
    // call, which replaces the places in a single pass, so "%1" typed in a comment stays as typed.
    for (const veks::settings::TSectionRow& row : Doc.Sections) {
        lines << QStringLiteral("%1,%2,%3,%4,%5,")
                     .arg(row.Number, row.Distance, QString::number(row.Drawn),
                          QString::number(row.Side), row.Comment);
    }
    const QString path = JoinPath(ProgramDir(), QStringLiteral("planset.ini"));
    // This message has its two wordings in the code and no key in the language file.
    if (!writeTextLinesCrLf(path, lines)) {
        ShowErrorBox((m_lang == QLatin1String("JP")
                          ? QString::fromUtf8("設定ファイルを書き込めません：")
                          : QStringLiteral("The settings file cannot be written: "))
                     + path);
        // The dialog stays open with its entries, so the user can press OK again once the file can
        // be written.
        return;
    }
    accept();
}

void TForm1::Button2Click()
{
    reject();
}

// QDialog also calls this for the Escape key, so the old plot file goes away there too. OK ends
// through accept and leaves that file alone.
void TForm1::reject()
{
    veks::settings::DeletePlotFile(Doc.ResultPath, QStringLiteral("planplot.plt"));
    QDialog::reject();
}

// Disabling the box keeps its text, so clearing the tick brings back the former spacing.
void TForm1::chkIsShowDistanceClick()
{
    edDistance->setEnabled(!chkIsShowDistance->isChecked());
}

}  // namespace planset
