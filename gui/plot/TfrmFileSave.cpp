/*
 * Asks whether to save all pages or a range of them. load fills the fields, the user edits them,
 * and values reads them back. The page edits are guarded in two steps: a change that leaves no
 * whole number of at least 0 is undone at once, and OK checks the order of the two pages. The undo
 * uses the text kept in m_enteredText, so that is refreshed whenever load fills an edit or an edit
 * gains focus.
 */
#include "TfrmFileSave.h"

#include "TVanteoCaptions.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// page is written in both cases; toInt gives 0 for a text that is no number.
bool readPage(const QString& text, int& page)
{
    bool ok = false;
    page = text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

TfrmFileSave::TfrmFileSave(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TfrmFileSave"));
    setWindowTitle(QStringLiteral("ファイル保存"));
    auto* range = new QGroupBox(QStringLiteral("出力範囲"), this);
    range->setObjectName(QStringLiteral("GroupBox1"));
    PrintAllPage = new QRadioButton(QStringLiteral("全て"), range);
    PrintAllPage->setObjectName(QStringLiteral("PrintAllPage"));
    PrintAllPage->setChecked(true);
    PrintPageNums = new QRadioButton(QStringLiteral("ページ指定"), range);
    PrintPageNums->setObjectName(QStringLiteral("PrintPageNums"));
    PrintSelection = new QRadioButton(QStringLiteral("選択した部分"), range);
    PrintSelection->setObjectName(QStringLiteral("PrintSelection"));
    PrintSelection->setEnabled(false);
    MinPage = new QLineEdit(QStringLiteral("1"), range);
    MinPage->setObjectName(QStringLiteral("MinPage"));
    MaxPage = new QLineEdit(QStringLiteral("1"), range);
    MaxPage->setObjectName(QStringLiteral("MaxPage"));
    auto* grid = new QGridLayout(range);
    grid->addWidget(PrintAllPage, 0, 0, 1, 4);
    grid->addWidget(PrintPageNums, 1, 0);
    grid->addWidget(MinPage, 1, 1);
    auto* fromLabel = new QLabel(QStringLiteral("ページから（&F）"), range);
    fromLabel->setObjectName(QStringLiteral("FromLabel"));
    // The buddy makes the label's shortcut, Alt+F here, move the focus to MinPage.
    fromLabel->setBuddy(MinPage);
    auto* toLabel = new QLabel(QStringLiteral("ページまで（&T）"), range);
    toLabel->setObjectName(QStringLiteral("ToLabel"));
    toLabel->setBuddy(MaxPage);
    grid->addWidget(fromLabel, 1, 2);
    grid->addWidget(MaxPage, 1, 3);
    grid->addWidget(toLabel, 1, 4);
    grid->addWidget(PrintSelection, 2, 0, 1, 4);

    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(range);
    layout->addLayout(buttons);

    connect(OkButton, &QPushButton::clicked, this, &TfrmFileSave::OkButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TfrmFileSave::CancelButtonClick);
    // A switch between two buttons raises toggled twice; the handler only reads the state of
    // PrintPageNums, so the repeat does no harm.
    for (QRadioButton* b : {PrintAllPage, PrintPageNums, PrintSelection})
        connect(b, &QRadioButton::toggled, this, &TfrmFileSave::PrintAllPageClick);
    for (QLineEdit* e : {MinPage, MaxPage}) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, [this, e] { MinPageChange(e); });
    }
    // Without these first entries an undo before any focus change would find no text and empty the
    // edit.
    MinPageEnter(MinPage);
    MinPageEnter(MaxPage);
    PrintAllPageClick();
}

void TfrmFileSave::load(const Values& values)
{
    (values.allPages ? PrintAllPage : PrintPageNums)->setChecked(true);
    // setText raises textChanged, so a negative page would be undone to the older text; the new
    // texts are recorded only afterwards.
    MinPage->setText(QString::number(values.minPage));
    MaxPage->setText(QString::number(values.maxPage));
    MinPageEnter(MinPage);
    MinPageEnter(MaxPage);
    PrintAllPageClick();
}

TfrmFileSave::Values TfrmFileSave::values() const
{
    Values v;
    v.allPages = !PrintPageNums->isChecked();
    readPage(MinPage->text(), v.minPage);
    readPage(MaxPage->text(), v.maxPage);
    return v;
}

void TfrmFileSave::OkButtonClick()
{
    int from = 0;
    int to = 0;
    // Both edits must hold numbers even when all pages are chosen. Equal pages pass as a range of
    // one; 3 to 2 leaves the dialog open.
    if (readPage(MinPage->text(), from) && readPage(MaxPage->text(), to) && to >= from)
        accept();
}

void TfrmFileSave::CancelButtonClick()
{
    reject();
}

void TfrmFileSave::MinPageEnter(QLineEdit* edit)
{
    m_enteredText[edit] = edit->text();
}

void TfrmFileSave::MinPageChange(QLineEdit* edit)
{
    int page = 0;
    if (!readPage(edit->text(), page) || page < 0) {
        // Blocking signals keeps setText from calling this method again. The text goes back to
        // what the edit held on entry, not to the last keystroke: entered with 3 and typed on to
        // 312, a following x brings back 3. An emptied edit is undone the same way.
        const QSignalBlocker block(edit);
        edit->setText(m_enteredText.value(edit));
    }
}

void TfrmFileSave::PrintAllPageClick()
{
    MinPage->setEnabled(PrintPageNums->isChecked());
    MaxPage->setEnabled(PrintPageNums->isChecked());
}

bool TfrmFileSave::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            MinPageEnter(edit);
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmFileSave::ApplyCaptions(const TVanteoCaptions& captions)
{
    auto caption = [&](const char* key, auto* widget, auto set) {
        const QString text = captions.Text(QString::fromLatin1(key));
        // An empty text leaves the built-in caption in place.
        if (widget && !text.isEmpty())
            (widget->*set)(text);
    };
    caption("saveWindow", static_cast<QWidget*>(this), &QWidget::setWindowTitle);
    // The box and the two labels have no member, so they are found by the object names set in the
    // constructor; the names must match.
    caption("saveWindow_Range", findChild<QGroupBox*>(QStringLiteral("GroupBox1")),
            &QGroupBox::setTitle);
    caption("saveWindow_All", PrintAllPage, &QAbstractButton::setText);
    caption("saveWindow_Pages", PrintPageNums, &QAbstractButton::setText);
    caption("saveWindow_Selection", PrintSelection, &QAbstractButton::setText);
    caption("saveWindow_From", findChild<QLabel*>(QStringLiteral("FromLabel")), &QLabel::setText);
    caption("saveWindow_To", findChild<QLabel*>(QStringLiteral("ToLabel")), &QLabel::setText);
    caption("saveWindow_OK", OkButton, &QAbstractButton::setText);
    caption("saveWindow_Cancel", CancelButton, &QAbstractButton::setText);
}
