/*
 * Lets the user edit one case through a private copy of its values. The constructor takes the copy
 * with of(), builds the widgets and calls FormShow, which adds one page of fields per section and
 * fills everything through load(). While the dialog is open, attaching, removing and choosing
 * files change only m_values, and values() merges that copy with what the widgets hold.
 * Button1Click checks each section field in turn and calls applyTo() once they have all passed, so
 * a cancelled dialog leaves the case and its folder as they were. Edits is one flat list across
 * the sections, so code that walks it must go in section and entry order.
 */
#include "TfrmParamEdit.h"

#include "CommaText.h"
#include "FileDialogTexts.h"
#include "LangText.h"
#include "MessageService.h"
#include "Rprj.h"
#include "TextFile.h"
#include "TranslateForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Files of the case folder that an attachment's copy would overwrite.
const QStringList& caseFileNames()
{
    // refuseAttachment compares these names ignoring case, so "case.DAT" is refused like
    // "Case.dat".
    static const QStringList names = {
        "Case.dat",     "HQ.dat",      "Property.dat", "Case.out",   "Case.out.txt",
        "Solver.log",   "Solver.txt",  "Case.full.out", "Case.chk.out", "Case_c.out"};
    return names;
}

// A component of the editor under its name.
template <typename Widget, typename... Args>
Widget* named(const char* name, Args&&... args)
{
    // The widgets get no parent here. Adding them to a layout that is installed on a widget hands
    // them to that widget, which then owns and deletes them.
    auto* widget = new Widget(std::forward<Args>(args)...);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

bool finiteNumber(const QString& text, double& v)
{
    bool ok = false;
    v = text.trimmed().toDouble(&ok);
    return ok && !text.trimmed().isEmpty() && std::isfinite(v);
}

// Rejects full-width digits and other characters outside ASCII. An empty text passes, so emptiness
// has to be tested elsewhere.
bool singleByte(const QString& text)
{
    for (QChar ch : text) {
        if (ch.unicode() >= 0x80)
            return false;
    }
    return true;
}

// Reads one limit of a check. "*" means no limit on that side; value is then left untouched and
// must not be read without looking at open first.
bool bound(const QString& item, bool& open, double& value)
{
    open = item.trimmed() == QLatin1String("*");
    return open || finiteNumber(item, value);
}

// A hydrograph file read whole: a usable first line and every row it announces.
bool readWholeHydrograph(const QString& path, THQParam& hq, QString& problem)
{
    // The rows are counted against the file's own lines after loading, so a file cut short is
    // refused together with the line where it ends too early.
    QString error;
    if (!hq.LoadFromFile(path, &error)) {
        problem = error;
        return false;
    }
    // LoadStatus belongs to the class and not to hq, so it has to be read before another
    // hydrograph is loaded.
    if (THQParam::LoadStatus != QLatin1String("0")) {
        problem = path + ": line 1";
        return false;
    }
    QStringList lines;
    readTextLines(path, lines);
    // Blank lines at the end would otherwise count as rows and hide missing ones.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    if (lines.size() - 2 < hq.Count()) {
        // The first row that is missing.
        const qsizetype missing = std::max<qsizetype>(lines.size(), 2) + 1;
        problem = QStringLiteral("%1: line %2").arg(path).arg(missing);
        return false;
    }
    return true;
}

}  // namespace

// Copies the fields one by one. RemovedCopies starts empty, since nothing has been removed yet in
// this edit.
TParamEditValues TParamEditValues::of(const TRParamData& c)
{
    TParamEditValues v;
    v.MkDate = c.MkDate;
    v.Author = c.Author;
    v.HQFile = c.HQFile;
    v.Comment = c.Comment;
    v.CalcMethod = c.CalcMethod;
    for (int i = 0; i < c.Count(); ++i)
        v.SectionValues.push_back(c.GetSection(i)->Values);
    v.HQ.Assign(c.HQ);
    v.OtherFiles = c.OtherFiles;
    return v;
}

// The one place where an edit reaches the case. It must run only after the checks, because the
// deletions below cannot be undone.
void TParamEditValues::applyTo(TRParamData& c) const
{
    c.MkDate = MkDate;
    c.Author = Author;
    c.HQFile = HQFile;
    c.Comment = Comment;
    c.CalcMethod = CalcMethod;
    // Stops at the shorter of the two lists, so values taken from a case with another number of
    // sections cannot index past either end.
    for (int i = 0; i < c.Count() && i < static_cast<int>(SectionValues.size()); ++i)
        c.GetSection(i)->Values = SectionValues[std::size_t(i)];
    c.HQ.Assign(HQ);
    c.OtherFiles = OtherFiles;
    // Removed attachments lose their copies only now; until OK they are merely listed, which is
    // what lets Cancel keep them.
    for (const QString& copy : RemovedCopies)
        QFile::remove(copy);
    // Set without comparing old and new values, so OK marks the case as modified even when nothing
    // was typed.
    c.Modified = true;
}

// m_values is filled from item before any widget exists, and FormShow comes last because it writes
// into the widgets made here.
TfrmParamEdit::TfrmParamEdit(TRParamData& item, bool editable, QWidget* parent)
    : QDialog(parent)
    , m_case(item)
    , m_editable(editable)
    , m_values(TParamEditValues::of(item))
{
    setObjectName(QStringLiteral("frmParamEdit"));
    auto* column = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(TabSheet1, QStringLiteral("全般"));
    column->addWidget(PageControl1);

    auto* grid = new QGridLayout(TabSheet1);
    auto label = [](const char* name, const QString& caption) {
        return named<QLabel>(name, caption);
    };
    grid->addWidget(label("Label_MkDate", QStringLiteral("作成日")), 0, 0);
    edtMkDate = label("edtMkDate", QString());
    grid->addWidget(edtMkDate, 0, 1, 1, 2);
    grid->addWidget(label("Label_Author", QStringLiteral("作成者")), 1, 0);
    edtAuthor = named<QLineEdit>("edtAuthor");
    grid->addWidget(edtAuthor, 1, 1, 1, 2);
    grid->addWidget(label("Label_HQFile", QStringLiteral("流量ファイル")), 2, 0);
    edtHQFile = named<QLineEdit>("edtHQFile");
    edtHQFile->setReadOnly(true);
    grid->addWidget(edtHQFile, 2, 1);
    Button3 = named<QPushButton>("Button3", QStringLiteral("参照"));
    grid->addWidget(Button3, 2, 2);
    grid->addWidget(label("Label_Files", QStringLiteral("添付ファイル")), 3, 0);
    ListBox1 = named<QListWidget>("ListBox1");
    // Two rows high, so that the add and remove buttons stand one above the other beside it.
    grid->addWidget(ListBox1, 3, 1, 2, 1);
    Button4 = named<QPushButton>("Button4", QStringLiteral("追加"));
    Button5 = named<QPushButton>("Button5", QStringLiteral("削除"));
    grid->addWidget(Button4, 3, 2);
    grid->addWidget(Button5, 4, 2, Qt::AlignTop);
    grid->addWidget(label("Label_Comment", QStringLiteral("コメント")), 5, 0);
    Memo1 = named<QPlainTextEdit>("Memo1");
    grid->addWidget(Memo1, 5, 1, 1, 2);
    RadioGroup1 = named<QGroupBox>("RadioGroup1", QStringLiteral("計算方法"));
    auto* radios = new QHBoxLayout(RadioGroup1);
    RadioButton1 = named<QRadioButton>("RadioButton1", QStringLiteral("流れのみ"));
    RadioButton2 = named<QRadioButton>("RadioButton2", QStringLiteral("流れと河床変動"));
    radios->addWidget(RadioButton1);
    radios->addWidget(RadioButton2);
    // The group is hidden, but its radio buttons still carry CalcMethod from load() to values(),
    // so they must stay even though the user cannot see them.
    RadioGroup1->hide();
    GroupBox1 = named<QGroupBox>("GroupBox1", QStringLiteral("計算状況"));
    auto* status = new QGridLayout(GroupBox1);
    status->addWidget(label("Label_EndTime", QStringLiteral("終了時刻 (s)")), 0, 0);
    StaticText1 = label("StaticText1", QString());
    status->addWidget(StaticText1, 0, 1);
    status->addWidget(label("Label_LastTime", QStringLiteral("計算済み時刻 (s)")), 1, 0);
    StaticText2 = label("StaticText2", QString());
    status->addWidget(StaticText2, 1, 1);
    Gauge1 = named<QProgressBar>("Gauge1");
    Gauge1->setRange(0, 100);
    status->addWidget(Gauge1, 2, 0, 1, 2);
    grid->addWidget(GroupBox1, 6, 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Button1 = named<QPushButton>("Button1", QStringLiteral("OK"));
    Button2 = named<QPushButton>("Button2", QStringLiteral("キャンセル"));
    Button1->setDefault(true);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    column->addLayout(buttons);
    StatusBar1 = named<QStatusBar>("StatusBar1");
    column->addWidget(StatusBar1);

    connect(Button1, &QPushButton::clicked, this, &TfrmParamEdit::Button1Click);
    // Cancel goes straight to reject(): m_case has not been touched, so there is nothing to put
    // back.
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, &TfrmParamEdit::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TfrmParamEdit::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TfrmParamEdit::Button5Click);
    resize(760, 520);
    FormShow();
}

// Messages come from the section "ParamEdit", while TranslateForm takes the widget captions under
// "frmParamEdit".
QString TfrmParamEdit::text(const char* key) const
{
    return GetLangText(QStringLiteral("ParamEdit"), QString::fromLatin1(key));
}

void TfrmParamEdit::FormShow()
{
    // The status is shared by all hydrographs, so one left by an earlier load is cleared before
    // this dialog reads any file.
    THQParam::LoadStatus = QStringLiteral("0");
    // The pages must exist before load(), which fills only the fields already in Edits. buildPages
    // appends without clearing, so it is meant to run once per dialog.
    buildPages();
    load(m_values);
    const TOutParam& r = m_case.Results;
    // The shortest form that reads back as the same double: 0.1 is shown as 0.1 and not with a
    // tail of digits.
    StaticText1->setText(QString::number(r.EndTime, 'g', QLocale::FloatingPointShortest));
    StaticText2->setText(QString::number(r.LastTime, 'g', QLocale::FloatingPointShortest));
    Gauge1->setValue(r.ProgressPercent());
    // Button2 is left out so that a case that is only shown can still be closed.
    for (QPushButton* b : {Button1, Button3, Button4, Button5})
        b->setEnabled(m_editable);
    edtAuthor->setEnabled(m_editable);
    Memo1->setEnabled(m_editable);
    ListBox1->setEnabled(m_editable);
    TranslateForm(QStringLiteral("frmParamEdit"));
    // The caption names the case, after the section's own caption.
    setWindowTitle(text("str6") + " - " + m_case.Title);
}

void TfrmParamEdit::buildPages()
{
    // n runs on across the sections while j starts again in each. After a first section of 3
    // entries, the first field of the second is Edit3 with Tag 0, and it sits at Edits[3].
    int n = 0;
    for (int i = 0; i < m_case.Count(); ++i) {
        const TRParamItem& section = *m_case.GetSection(i);
        auto* page = new QWidget;
        // Numbered after the first page, TabSheet1, so that its translation finds it alone.
        page->setObjectName(QStringLiteral("TabSheet%1").arg(i + 2));
        page->setMinimumHeight(26 * section.Count() + 16);
        PageControl1->addTab(page, section.Name);
        for (int j = 0; j < section.Count(); ++j, ++n) {
            auto* label = new QLabel(" " + section.Descriptions.value(j), page);
            label->setObjectName(QStringLiteral("Label%1").arg(n));
            label->setGeometry(90, 26 * j + 8, 600, 20);
            auto* edit = new QLineEdit(page);
            edit->setObjectName(QStringLiteral("Edit%1").arg(n));
            edit->setGeometry(6, 25 * j + 6, 80, 20);
            edit->setProperty("Tag", j);
            // The section fields are made read-only and not disabled, so their text can still be
            // selected and copied.
            if (!m_editable) {
                edit->setReadOnly(true);
                edit->setStyleSheet(QStringLiteral("background-color: #d7e4f2;"));
            }
            // Both lists grow together, so Labels[n] describes Edits[n].
            Labels.push_back(label);
            Edits.push_back(edit);
        }
    }
}

void TfrmParamEdit::load(const TParamEditValues& values)
{
    m_values = values;
    edtMkDate->setText(values.MkDate);
    edtAuthor->setText(values.Author);
    edtHQFile->setText(values.HQFile);
    // Kept as shown, so that values() can tell whether the user changed the memo.
    m_loadedMemo = CommentLines(values.Comment).join('\n');
    Memo1->setPlainText(m_loadedMemo);
    (values.CalcMethod == 1 ? RadioButton2 : RadioButton1)->setChecked(true);
    // Relies on each section's list holding as many values as buildPages made fields for it; a
    // list of another length would shift the fields of the sections after it.
    std::size_t n = 0;
    for (const QStringList& section : values.SectionValues) {
        for (const QString& value : section) {
            if (n < Edits.size())
                Edits[n++]->setText(value);
        }
    }
    fillAttachments();
}

TParamEditValues TfrmParamEdit::values() const
{
    // Starts from m_values because the hydrograph data, the attachments and the copies to delete
    // have no widget of their own to be read from.
    TParamEditValues v = m_values;
    v.MkDate = edtMkDate->text();
    v.Author = edtAuthor->text();
    v.HQFile = edtHQFile->text();
    // An untouched memo keeps the stored text: comma text splits at blanks.
    if (Memo1->toPlainText() != m_loadedMemo)
        v.Comment = ToCommaText(MemoLines(Memo1->toPlainText()));
    // Comes back as 0 or 1 only; load() shows every method other than 1 as RadioButton1.
    v.CalcMethod = RadioButton2->isChecked() ? 1 : 0;
    std::size_t n = 0;
    for (QStringList& section : v.SectionValues) {
        for (QString& value : section) {
            if (n < Edits.size())
                value = Edits[n++]->text();
        }
    }
    return v;
}

// Rebuilds the list in the order of OtherFiles. Button5Click depends on this, since it uses the
// picked row as the index.
void TfrmParamEdit::fillAttachments()
{
    ListBox1->clear();
    for (const TOtherFile& file : m_values.OtherFiles)
        ListBox1->addItem(file.Source);
}

bool TfrmParamEdit::CheckValue(const QString& text, const QString& check, bool* malformed)
{
    // Cleared before the first return, so the caller's flag is valid whatever the result.
    if (malformed)
        *malformed = false;
    if (!singleByte(text))
        return false;
    double v = 0;
    // Each part must be a number by itself: "1,2.5,3" passes and "1,,3" fails on its empty part.
    if (check.trimmed() == QLatin1String("None")) {
        // Entries such as check points hold a comma list of numbers.
        for (const QString& part : text.split(',')) {
            if (!finiteNumber(part, v))
                return false;
        }
        return true;
    }
    // A text that is no number fails before the check is read, so malformed stays false for it
    // even if the check is unreadable too.
    if (!finiteNumber(text, v))
        return false;
    const QStringList items = check.split(',');
    bool lowOpen = false, highOpen = false;
    double low = 0, high = 0, special = 0;
    const bool hasSpecial = items.size() == 4;
    // An unreadable check also gives false, but with the flag set, so that the user is told about
    // the check and not about the value.
    if (items.size() < 3 || !bound(items[1], lowOpen, low) || !bound(items[2], highOpen, high)
        || (hasSpecial && !finiteNumber(items[3], special))) {
        if (malformed)
            *malformed = true;
        return false;
    }
    const QString type = items[0].trimmed();
    if ((type == "int" || type == "i" || type == "integer") && text.contains('.'))
        return false;
    // Both limits belong to the range.
    auto inRange = [&](double x) { return (lowOpen || x >= low) && (highOpen || x <= high); };
    if (!hasSpecial)
        return inRange(v);
    // The fourth item works in two ways. Inside the range it is the one value forbidden: with
    // limits 0 and 10 and special 0, 5 passes and 0 fails. Outside the range it is the one value
    // allowed as well: with special -1, -1 passes and -2 fails.
    if (inRange(special))
        return inRange(v) && v != special;
    return inRange(v) || v == special;
}

void TfrmParamEdit::Button1Click()
{
    // Taken once before the checks. The first refusal returns without using it, so what is applied
    // is what was checked.
    const TParamEditValues v = values();
    std::size_t n = 0;
    for (int i = 0; i < m_case.Count(); ++i) {
        const TRParamItem& section = *m_case.GetSection(i);
        for (int j = 0; j < section.Count(); ++j, ++n) {
            QLineEdit* edit = Edits[n];
            const QString value = edit->text();
            bool malformed = false;
            // Shows the message, then leads the user to the field. Section i is on tab i + 1
            // because the case's properties take tab 0.
            auto refuse = [&](const QString& message) {
                MessageService::instance().message(message, text("str3"), MsgType::Warning,
                                                   MsgButtons::Ok);
                PageControl1->setCurrentIndex(i + 1);
                edit->setFocus();
                edit->selectAll();
            };
            // An empty field is refused whatever its check says, with a message of its own.
            if (value.isEmpty())
                return refuse(text("str1") + "\n" + text("str2"));
            // An entry without a check is treated as "None" and needs only to be numeric.
            if (!CheckValue(value, section.Checks.value(j, "None"), &malformed)) {
                // The value is not at fault here, so the message names the section, the entry and
                // the check text that could not be read.
                if (malformed)
                    return refuse(text("str12") + "\n" + section.Name + ": "
                              + section.Descriptions.value(j) + ": "
                              + section.Checks.value(j));
                return refuse(text("str4") + "\n" + text("str5"));
            }
        }
    }
    v.applyTo(m_case);
    accept();
}

void TfrmParamEdit::Button3Click()
{
    FileQuestion question;
    question.caption = text("str15");
    question.folder = FileDialogTexts::StartFolder(edtHQFile->text(),
                                                   QFileInfo(m_case.ParamPath).absolutePath());
    const QString chosen = MessageService::instance().openFileName(question);
    if (chosen.isEmpty())
        return;
    // Read into a local object, so a file that is refused leaves the current hydrograph and its
    // path in place.
    THQParam hq;
    QString problem;
    if (!readWholeHydrograph(chosen, hq, problem)) {
        MessageService::instance().message(text("str11") + "\n" + problem, text("str3"),
                                           MsgType::Warning, MsgButtons::Ok);
        Button3->setFocus();
        return;
    }
    // Data, path and field change together. values() takes the path from edtHQFile, so without the
    // last line OK would store the new data under the former path.
    m_values = values();
    m_values.HQ.Assign(hq);
    m_values.HQFile = chosen;
    edtHQFile->setText(chosen);
}

bool TfrmParamEdit::refuseAttachment(const QString& path) const
{
    // Only the name counts, because the copies of all attachments go into the one case folder.
    const QString name = FileNamePart(path);
    bool clash = caseFileNames().contains(name, Qt::CaseInsensitive);
    for (const TOtherFile& file : m_values.OtherFiles) {
        // The same name from another folder clashes: a/map.txt and b/MAP.txt would become one
        // copy. The same path is no clash here, as the caller has already asked about replacing
        // it.
        clash = clash || (FileNamePart(file.Source).compare(name, Qt::CaseInsensitive) == 0
                          && file.Source.compare(path, Qt::CaseInsensitive) != 0);
    }
    if (clash)
        MessageService::instance().message(text("str13") + "\n" + path, text("str9"),
                                           MsgType::Warning, MsgButtons::Ok);
    return clash;
}

void TfrmParamEdit::Button4Click()
{
    // A hydrograph must be chosen first, so that the attachments can be compared with it below.
    if (edtHQFile->text().isEmpty()) {
        MessageService::instance().message(text("str7"), text("str3"), MsgType::Warning,
                                           MsgButtons::Ok);
        Button3->setFocus();
        return;
    }
    FileQuestion question;
    question.caption = text("str16");
    question.folder = FileDialogTexts::StartFolder(FirstAttachedPath,
                                                   QFileInfo(m_case.ParamPath).absolutePath());
    const QString picked = MessageService::instance().openFileName(question);
    if (picked.isEmpty())
        return;
    const QStringList chosen{picked};
    m_values = values();
    for (const QString& path : chosen) {
        // Set by the first file picked and then kept, so later questions in this dialog open in
        // the same folder.
        if (FirstAttachedPath.isEmpty())
            FirstAttachedPath = QFileInfo(path).absolutePath();
        if (path == edtHQFile->text()) {
            MessageService::instance().message(text("str8"), text("str9"), MsgType::Warning,
                                               MsgButtons::Ok);
            continue;
        }
        auto same = std::find_if(m_values.OtherFiles.begin(), m_values.OtherFiles.end(),
                                 [&](const TOtherFile& f) {
                                     return f.Source.compare(path, Qt::CaseInsensitive) == 0;
                                 });
        // The file is already attached. On Yes the old entry goes and the new one is added at the
        // end, so a path never stands twice in the list.
        if (same != m_values.OtherFiles.end()) {
            if (!AskYesNo(text("str10"), text("str9")))
                continue;
            m_values.OtherFiles.erase(same);
        }
        if (refuseAttachment(path))
            continue;
        TOtherFile entry;
        entry.Source = path;
        entry.AttachedNow = true;
        m_values.OtherFiles.push_back(entry);
        // Withdraws a deletion that Button5Click may have listed for this name; applyTo would
        // otherwise remove the copy of a file attached again. The path is put together as it is
        // there, since removeAll looks for the exact string.
        m_values.RemovedCopies.removeAll(QFileInfo(m_case.ParamPath).absolutePath() + "/"
                                         + FileNamePart(path));
    }
    fillAttachments();
}

void TfrmParamEdit::Button5Click()
{
    const int row = ListBox1->currentRow();
    // The row is -1 when nothing is picked.
    if (row < 0 || row >= static_cast<int>(m_values.OtherFiles.size()))
        return;
    // Must come before the reference below is taken, because assigning m_values replaces the
    // elements of OtherFiles.
    m_values = values();
    const TOtherFile& file = m_values.OtherFiles[std::size_t(row)];
    // Listed before the erase, which ends the life of file.
    m_values.RemovedCopies << QFileInfo(m_case.ParamPath).absolutePath() + "/"
                                  + FileNamePart(file.Source);
    m_values.OtherFiles.erase(m_values.OtherFiles.begin() + row);
    fillAttachments();
    // Picks the row above the removed one, or the new first row when the first was removed, so
    // that Button5 can be pressed again at once.
    ListBox1->setCurrentRow(std::max(0, row - 1));
}
