/*
 * Takes three numbers as text and accepts the dialog once they can be read and give a tolerable
 * number of intervals. The caller calls load before showing it and values after it was accepted;
 * Button1Click uses the same values method for its check. Cancel leaves the edited texts in the
 * boxes, so load is needed before the next showing to drop them.
 */
#include "TfrmScaleSet.h"

#include "LangText.h"
#include "MessageService.h"
#include "TranslateForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>

namespace {

// Backspace, "-", "." and the digits pass; every other key is dropped.
QLineEdit* NumberBox(const char* name, QWidget* parent)
{
    auto* box = new QLineEdit(QStringLiteral("0"), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setValidator(new QRegularExpressionValidator(QRegularExpression("[-.0-9]*"), box));
    return box;
}

QString Number(double v)
{
    // Fifteen significant digits hide the binary rounding tail, so 0.1 shows as 0.1.
    return QString::number(v, 'g', 15);
}

}  // namespace

TfrmScaleSet::TfrmScaleSet(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmScaleSet"));
    setWindowTitle(QStringLiteral("スケール設定"));
    Label1 = new QLabel(QStringLiteral("最大値："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("最小値："), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(QStringLiteral("目盛り間隔："), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Edit1 = NumberBox("Edit1", this);
    Edit2 = NumberBox("Edit2", this);
    Edit3 = NumberBox("Edit3", this);
    Button1 = new QPushButton(QStringLiteral("実行"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("キャンセル"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(Edit3, 2, 1);
    grid->addWidget(Button1, 0, 2);
    grid->addWidget(Button2, 1, 2);
    connect(Button1, &QPushButton::clicked, this, &TfrmScaleSet::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmScaleSet::Button2Click);
}

void TfrmScaleSet::load(const Values& v)
{
    Edit1->setText(Number(v.Max));
    Edit2->setText(Number(v.Min));
    Edit3->setText(Number(v.Tick));
}

bool TfrmScaleSet::values(Values& v) const
{
    bool okMax = false, okMin = false, okTick = false;
    const Values read{Edit1->text().toDouble(&okMax), Edit2->text().toDouble(&okMin),
                      Edit3->text().toDouble(&okTick)};
    // The caller's v is written after this test, so a failed read leaves it as it was.
    if (!okMax || !okMin || !okTick)
        return false;
    v = read;
    return true;
}

// More than eleven intervals over the range are refused; the dialog stays open.
void TfrmScaleSet::Button1Click()
{
    Values v;
    // A box without a number keeps the dialog open, so accept is reached with three readable
    // values.
    if (!values(v)) {
        ShowError(GetLangText(QStringLiteral("ScaleSet"), QStringLiteral("str3")));
        return;
    }
    // With maximum 22 and minimum 0 the limit is 2: a tick of 2 passes and 1.9 is refused. Under a
    // positive range a tick of 0 or less is refused too.
    if ((v.Max - v.Min) / 11 > v.Tick) {
        ShowWarning(GetLangText(QStringLiteral("ScaleSet"), QStringLiteral("str1")),
                    GetLangText(QStringLiteral("ScaleSet"), QStringLiteral("str2")));
        return;
    }
    accept();
}

void TfrmScaleSet::Button2Click()
{
    reject();
}

void TfrmScaleSet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        TranslateForm(objectName());
}
