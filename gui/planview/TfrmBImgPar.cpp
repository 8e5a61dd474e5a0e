/*
 * Shows and edits the position, scale and rotation of the picture at the front of the project's
 * list. A typed value reaches EditExit through editingFinished, and an arrow click reaches it
 * through UpDownChanging, which first writes the stepped text into the box. EditExit parses the
 * text, stores it in the picture, marks the project's template as modified and calls
 * DrawBackImages. Boxes 1 and 2 hold whole numbers, boxes 3 and 4 reals, and the two pairs treat
 * unreadable text differently.
 */
#include "TfrmBImgPar.h"

#include "BackImageDrawing.h"
#include "LangText.h"
#include "MessageService.h"
#include "PlainNumber.h"
#include "TRProject.h"
#include "TRSurEdit.h"
#include "TranslateForm.h"
#include "UpDown.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <charconv>
#include <cmath>

namespace {

QString fixedOne(double value) { return QString::asprintf("%3.1f", value).trimmed(); }

// The shortest form of a real, as the up-downs show a stepped value (100.0 + 0.1: "100.1").
QString shortest(double value)
{
    char text[32];
    // Fifteen significant digits hide the binary rounding of repeated steps: 0.1 + 0.2 shows as
    // 0.3 and not 0.30000000000000004. to_chars writes no closing null, so the length comes from
    // end.ptr.
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    return QString::fromLatin1(text, int(end.ptr - text));
}


}  // namespace

TfrmBImgPar::TfrmBImgPar(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBImgPar"));
    setWindowTitle(QStringLiteral("背景画像の表示位置ｘ、ｙ、拡大率、回転角"));
    const char* const captions[] = {"表示位置X", "表示位置Y", "拡大率", "回転角"};
    // The patterns limit the characters, not the form: "1-2" and an empty box pass, so EditExit
    // still has to check what it reads.
    const char* const allowed[] = {"[0-9-]*", "[0-9-]*", "[0-9.]*", "[0-9.-]*"};
    QLabel** labels[] = {&Label1, &Label2, &Label3, &Label4};
    QLineEdit** edits[] = {&Edit1, &Edit2, &Edit3, &Edit4};
    UpDown** upDowns[] = {&UpDown1, &UpDown2, &UpDown3, &UpDown4};
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 4; ++i) {
        *labels[i] = new QLabel(QString::fromUtf8(captions[i]), this);
        (*labels[i])->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        *edits[i] = new QLineEdit(this);
        (*edits[i])->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        (*edits[i])->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QString::fromLatin1(allowed[i])), *edits[i]));
        *upDowns[i] = new UpDown(this);
        (*upDowns[i])->setObjectName(QStringLiteral("UpDown%1").arg(i + 1));
        grid->addWidget(*labels[i], 0, 2 * i, 1, 2);
        grid->addWidget(*edits[i], 1, 2 * i);
        grid->addWidget(*upDowns[i], 1, 2 * i + 1);
        // The lambdas capture this copy by value, counted from 1 as box and EditExit expect.
        const int n = i + 1;
        connect(*edits[i], &QLineEdit::editingFinished, this, [this, n] { EditExit(n); });
        connect(*upDowns[i], &UpDown::changing, this,
                [this, n](int direction) { UpDownChanging(n, direction); });
    }
    Button1 = new QPushButton(QStringLiteral("閉じる"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    grid->addLayout(buttons, 2, 0, 1, 8);
    resize(512, 247);
    connect(Button1, &QPushButton::clicked, this, &TfrmBImgPar::Button1Click);
}

// n must be 1 to 4; it is not checked.
QLineEdit* TfrmBImgPar::box(int n) const
{
    QLineEdit* const boxes[] = {Edit1, Edit2, Edit3, Edit4};
    return boxes[n - 1];
}

// The front entry is the current picture. The object stays with its list entry, so the pointer is
// fetched anew for each use and not kept: a reorder or removal can change the front.
TRSurEdit* TfrmBImgPar::current() const
{
    if (!Project || Project->BackImageList.empty())
        return nullptr;
    return Project->BackImageList.front().Image.get();
}

void TfrmBImgPar::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TfrmBImgPar::FormShow()
{
    const TRSurEdit* image = current();
    if (!image) {
        close();
        return;
    }
    // While this is set EditExit returns at once, so refilling the boxes cannot store anything
    // back.
    m_filling = true;
    Edit1->setText(QString::number(image->OffsetX));
    Edit2->setText(QString::number(image->OffsetY));
    Edit3->setText(fixedOne(image->Scale));
    Edit4->setText(fixedOne(image->Rotation));
    m_filling = false;
    TranslateForm(objectName());
}

void TfrmBImgPar::Button1Click() { close(); }

void TfrmBImgPar::EditExit(int n)
{
    TRSurEdit* image = current();
    if (m_filling || !image)
        return;
    QLineEdit* edit = box(n);
    static const char* const defaults[] = {"0", "0", "100.0", "0.0"};
    if (edit->text().isEmpty())
        edit->setText(QString::fromLatin1(defaults[n - 1]));
    // Text that is no integer, such as "1-2", is stored as 0 here, while the real boxes below
    // report an error and leave the picture unchanged.
    if (n <= 2) {
        bool ok = false;
        const int value = edit->text().toInt(&ok);
        (n == 1 ? image->OffsetX : image->OffsetY) = ok ? value : 0;
    } else {
        const std::optional<double> read = ReadPlainReal(edit->text().toStdString());
        const double value = read.value_or(0);
        if (!read) {
            ShowError(GetLangText(QStringLiteral("BackImage"), QStringLiteral("str5")) +
                      QStringLiteral(" \"%1\"").arg(edit->text()));
            return;
        }
        if (n == 3)
            image->Scale = std::max(kMinBackImageScale, value);
        else
            image->Rotation = value;
    }
    if (Project->SurEdit)
        Project->SurEdit->Modified = true;
    if (DrawBackImages)
        DrawBackImages();
}

void TfrmBImgPar::UpDownChanging(int n, int direction)
{
    QLineEdit* edit = box(n);
    if (n <= 2) {
        bool ok = false;
        const int value = edit->text().toInt(&ok);
        edit->setText(QString::number((ok ? value : 0) + direction));
    } else {
        const std::optional<double> value = ReadPlainReal(edit->text().toStdString());
        // A step is a tenth: 100.0 with direction 1 becomes 100.1. Unreadable text restarts at 0.
        edit->setText(value ? shortest(*value + 0.1 * direction) : QStringLiteral("0"));
    }
    if (n == 4 && SetRotateCursor)
        SetRotateCursor();
    // setText does not emit editingFinished, so the new value is stored by this call.
    EditExit(n);
}
