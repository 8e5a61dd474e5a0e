/*
 * Edits a copy of the viewer settings in one dialog. load fills the widgets and must come first,
 * as it also sets the resolution and base factors used when the unit changes; values later returns
 * a copy of the given settings with the widgets' contents put in. While the user types, bad text
 * is undone from m_enteredText, which is filled by load and whenever an edit gains focus. OK runs
 * Check and closes the dialog only when it reports nothing. The dialog itself never writes to the
 * store.
 */
#include "TfrmOption.h"

#include "MessageService.h"
#include "TVanteoCaptions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

bool readReal(const QString& text, double& value)
{
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

bool readInt(const QString& text, int& value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

QString realText(double value)
{
    return QString::number(value, 'g', 15);
}

// Each button's id in the group is its index in items, and that id is what ends up in the
// settings, so the order of items must not change. Buttons fill the grid row by row: with 2
// columns, item 3 would land in row 1, column 1. The object name is the name plus the index, such
// as optPrintAbsZero0.
QGroupBox* newRadioGroup(QWidget* owner, const char* name, const QString& title,
                         const QStringList& items, int columns)
{
    auto* box = new QGroupBox(title, owner);
    box->setObjectName(QString::fromLatin1(name));
    auto* group = new QButtonGroup(box);
    auto* grid = new QGridLayout(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], box);
        button->setObjectName(QString::fromLatin1(name) + QString::number(i));
        group->addButton(button, i);
        grid->addWidget(button, i / columns, i % columns);
    }
    return box;
}

// Works because newRadioGroup makes the QButtonGroup a child of the box; for a box without one the
// result is null.
QButtonGroup* buttonsOf(const QGroupBox* box)
{
    return box->findChild<QButtonGroup*>();
}

int radioIndex(const QGroupBox* box)
{
    return buttonsOf(box)->checkedId();
}

// An index with no button changes nothing, so the earlier choice stays.
void setRadioIndex(QGroupBox* box, int index)
{
    if (QAbstractButton* button = buttonsOf(box)->button(index))
        button->setChecked(true);
}

// The dialog's 40 captions of the caption file: the component and, for lists, the item.
struct OptionCaption {
    const char* key;
    const char* component;
    int item;  // -1: the component's own caption
};
// For a radio box the item is a button id and for a list its index, so these numbers follow the
// order in which buildRadioGroups, buildUnitGroup and buildOriginGroup add the items. That is why
// Upper is item 1 and Lower item 0 of ComboBox3. The component TfrmOption stands for the dialog
// itself.
constexpr OptionCaption kOptionCaptions[] = {
    {"optWindow", "TfrmOption", -1}, {"optWindow_Zoom", "GroupBox1", -1},
    {"optWindow_InputAxis", "Label3", -1}, {"optDropList_Free", "ComboBox1", 0},
    {"optDropList_Pixel", "ComboBox1", 1}, {"optDropList_Inch", "ComboBox1", 2},
    {"optDropList_Miri", "ComboBox1", 3}, {"optWindow_Screen", "Label1", -1},
    {"optWindow_Print", "Label2", -1}, {"optWindow_Offset", "GroupBox2", -1},
    {"optWindow_Priority", "chkPriority", -1}, {"optWindow_Pri_Low", "Label13", -1},
    {"optWindow_Pri_Hi", "Label12", -1}, {"optWindow_DrawBase", "optPrintAbsZero", -1},
    {"optWindow_OriginLUp", "optPrintAbsZero", 0}, {"optWindow_OriginLLw", "optPrintAbsZero", 1},
    {"optWindow_Clipboard", "optClipBordForm", -1}, {"optWindow_ClipBMP", "optClipBordForm", 0},
    {"optWindow_ClipEMF", "optClipBordForm", 1}, {"optWindow_RotationTxt", "optStrRotDirect", -1},
    {"optWindow_RotClockwise", "optStrRotDirect", 1},
    {"optWindow_RotUClockwise", "optStrRotDirect", 0}, {"optWindow_OriginTxt", "GroupBox4", -1},
    {"optDropList_Left", "ComboBox2", 0}, {"optDropList_Right", "ComboBox2", 1},
    {"optDropList_hCenter", "ComboBox2", 2}, {"optDropList_Upper", "ComboBox3", 1},
    {"optDropList_Lower", "ComboBox3", 0}, {"optDropList_vCenter", "ComboBox3", 2},
    {"optWindow_TrimDataSize", "chkJustSizeArea", -1},
    {"optWindow_SaveWinSize", "chkRememberForm", -1},
    {"optWindow_AutoExelog", "chkErrorLogShow", -1}, {"optWindow_SY2KA", "chkSy2Ka_Switch", -1},
    {"optWindow_Animation", "Label10", -1}, {"optWindow_Interval", "Label11", -1},
    {"optWindow_Sec", "Label7", -1}, {"optWindow_Repeat", "chkAnimetonLoop", -1},
    {"optWindow_Initialize", "Button1", -1}, {"optWindow_OK", "Button2", -1},
    {"optWindow_Cancel", "Button3", -1},
};

void setCaption(QWidget* widget, int item, const QString& text)
{
    // The type of the widget decides what its caption is. Check boxes, radio buttons and push
    // buttons all match QAbstractButton; of the components in the table only the dialog falls
    // through to the window title.
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        combo->setItemText(item, text);
    } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        if (item < 0)
            box->setTitle(text);
        else if (QAbstractButton* button = buttonsOf(box)->button(item))
            button->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    } else {
        widget->setWindowTitle(text);
    }
}

} // namespace

TfrmOption::TfrmOption(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TfrmOption"));
    setWindowTitle(QStringLiteral("オプション"));
    // CustomizeWindowHint drops the default title bar buttons, so the dialog has a title but no
    // close button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(397, 405);
    buildUnitGroup();
    buildOffsetGroup();
    buildPriorityGroup();
    buildRadioGroups();
    buildOriginGroup();
    buildChecks();

    Button1 = new QPushButton(QStringLiteral("初期化"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("OK"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setDefault(true);
    Button3 = new QPushButton(QStringLiteral("キャンセル"), this);
    Button3->setObjectName(QStringLiteral("Button3"));

    auto* top = new QHBoxLayout;
    top->addWidget(GroupBox1);
    top->addWidget(GroupBox2);
    auto* radios = new QHBoxLayout;
    radios->addWidget(optPrintAbsZero);
    radios->addWidget(optClipBordForm);
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(optStrRotDirect);
    textRow->addWidget(GroupBox4);
    auto* animation = new QHBoxLayout;
    animation->addWidget(Label10);
    animation->addWidget(Label11);
    animation->addWidget(edtAnimetonTerm);
    animation->addWidget(Label7);
    animation->addWidget(chkAnimetonLoop);
    animation->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(GroupBox3);
    layout->addLayout(radios);
    layout->addLayout(textRow);
    for (QCheckBox* c : {chkJustSizeArea, chkRememberForm, chkErrorLogShow, chkSy2Ka_Switch})
        layout->addWidget(c);
    layout->addLayout(animation);
    layout->addLayout(buttons);
    // Connected last, so that the first texts and choices raise no handler before all widgets
    // exist.
    connectHandlers();
}

void TfrmOption::buildUnitGroup()
{
    GroupBox1 = new QGroupBox(QStringLiteral("ズーム"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Label3 = new QLabel(QStringLiteral("入力座標系："), GroupBox1);
    Label3->setObjectName(QStringLiteral("Label3"));
    // The index of an item is the stored ScaleSelect value and the case number in ComboBox1Change.
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("(フリースタイル)"), QStringLiteral("ピクセル"),
                         QStringLiteral("インチ"), QStringLiteral("ミリメートル")});
    Label1 = new QLabel(QStringLiteral("画面表示："), GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    edtGraphZoomPar = new QLineEdit(QStringLiteral("2.7"), GroupBox1);
    edtGraphZoomPar->setObjectName(QStringLiteral("edtGraphZoomPar"));
    Label2 = new QLabel(QStringLiteral("印刷："), GroupBox1);
    Label2->setObjectName(QStringLiteral("Label2"));
    edtPrintZoomPar = new QLineEdit(QStringLiteral("23"), GroupBox1);
    edtPrintZoomPar->setObjectName(QStringLiteral("edtPrintZoomPar"));
    auto* grid = new QGridLayout(GroupBox1);
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(ComboBox1, 0, 1);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(edtGraphZoomPar, 1, 1);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(edtPrintZoomPar, 2, 1);
}

void TfrmOption::buildOffsetGroup()
{
    GroupBox2 = new QGroupBox(QStringLiteral("オフセット"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    edtPrintOffsetX = new QLineEdit(QStringLiteral("6"), GroupBox2);
    edtPrintOffsetX->setObjectName(QStringLiteral("edtPrintOffsetX"));
    edtPrintOffsetY = new QLineEdit(QStringLiteral("6"), GroupBox2);
    edtPrintOffsetY->setObjectName(QStringLiteral("edtPrintOffsetY"));
    auto* grid = new QGridLayout(GroupBox2);
    grid->addWidget(new QLabel(QStringLiteral("X"), GroupBox2), 0, 0);
    grid->addWidget(edtPrintOffsetX, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Y"), GroupBox2), 1, 0);
    grid->addWidget(edtPrintOffsetY, 1, 1);
}

void TfrmOption::buildPriorityGroup()
{
    GroupBox3 = new QGroupBox(this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    chkPriority = new QCheckBox(QStringLiteral("処理優先度を指定する"), GroupBox3);
    chkPriority->setObjectName(QStringLiteral("chkPriority"));
    Label13 = new QLabel(QStringLiteral("低い"), GroupBox3);
    Label13->setObjectName(QStringLiteral("Label13"));
    barPriority = new QSlider(Qt::Horizontal, GroupBox3);
    barPriority->setObjectName(QStringLiteral("barPriority"));
    // Each step stands for a power of ten: 1 is priority 1 and 5 is priority 10000.
    barPriority->setRange(1, 5);
    barPriority->setValue(5);
    barPriority->setEnabled(false);
    Label12 = new QLabel(QStringLiteral("高い"), GroupBox3);
    Label12->setObjectName(QStringLiteral("Label12"));
    auto* row = new QHBoxLayout(GroupBox3);
    row->addWidget(chkPriority);
    row->addWidget(Label13);
    row->addWidget(barPriority);
    row->addWidget(Label12);
}

void TfrmOption::buildRadioGroups()
{
    optPrintAbsZero = newRadioGroup(this, "optPrintAbsZero", QStringLiteral("描画基準点"),
                                    {QStringLiteral("左上原点"), QStringLiteral("左下原点")}, 2);
    optClipBordForm = newRadioGroup(this, "optClipBordForm",
                                    QStringLiteral("クリップボード出力形式"),
                                    {QStringLiteral("BMP"), QStringLiteral("WMF")}, 2);
    optStrRotDirect = newRadioGroup(this, "optStrRotDirect", QStringLiteral("文字の回転制御"),
                                    {QStringLiteral("反時計回り"), QStringLiteral("時計回り")}, 2);
}

void TfrmOption::buildOriginGroup()
{
    GroupBox4 = new QGroupBox(QStringLiteral("文字原点"), this);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    ComboBox2 = new QComboBox(GroupBox4);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems({QStringLiteral("左端"), QStringLiteral("右端"), QStringLiteral("中央")});
    ComboBox3 = new QComboBox(GroupBox4);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox3->addItems({QStringLiteral("下端"), QStringLiteral("上端"), QStringLiteral("中央")});
    auto* row = new QHBoxLayout(GroupBox4);
    row->addWidget(ComboBox2);
    row->addWidget(ComboBox3);
}

void TfrmOption::buildChecks()
{
    auto check = [this](const char* name, const QString& text) {
        auto* box = new QCheckBox(text, this);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    chkJustSizeArea = check("chkJustSizeArea",
                            QStringLiteral("データの最大最小を出力サイズにする。（AVI、PDFは不可）"));
    chkRememberForm = check("chkRememberForm", QStringLiteral("画面の表示サイズを記憶する。"));
    chkErrorLogShow = check("chkErrorLogShow",
                            QStringLiteral("エラーを発見したら実行ログ画面を自動的に起動する。"));
    chkSy2Ka_Switch = check("chkSy2Ka_Switch",
                            QStringLiteral("'SY'コマンドでも特定フォントであれば、'KA'コマンド扱いにする。"));
    chkAnimetonLoop = check("chkAnimetonLoop", QStringLiteral("繰り返し"));
    chkFirstLoad = check("chkFirstLoad", QString());
    chkFirstLoad->setChecked(true);
    chkFirstLoad->setVisible(false);
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    Label10 = label("Label10", QStringLiteral("アニメーション設定："));
    Label11 = label("Label11", QStringLiteral("表示間隔："));
    Label7 = label("Label7", QStringLiteral("秒"));
    edtAnimetonTerm = new QLineEdit(QStringLiteral("0.5"), this);
    edtAnimetonTerm->setObjectName(QStringLiteral("edtAnimetonTerm"));
}

void TfrmOption::connectHandlers()
{
    // These edits take reals of at least 0; the two offsets below take whole numbers of either
    // sign and so have handlers of their own.
    for (QLineEdit* e : {edtGraphZoomPar, edtPrintZoomPar, edtAnimetonTerm}) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, [this, e] { TextChange(e); });
    }
    for (QLineEdit* e : {edtPrintOffsetX, edtPrintOffsetY}) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, [this, e] { PramaiChange(e); });
        connect(e, &QLineEdit::editingFinished, this, [this, e] { PramaiExit(e); });
    }
    // This signal comes only when the index really changes, so load and Button1Click also call
    // ComboBox1Change themselves.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TfrmOption::ComboBox1Change);
    connect(chkPriority, &QCheckBox::toggled, this, &TfrmOption::chkPriorityClick);
    connect(Button1, &QPushButton::clicked, this, &TfrmOption::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmOption::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TfrmOption::Button3Click);
}

// Watches the five edits: gaining focus records the text to go back to, and losing it clears up a
// lone minus sign in an offset. The event itself is handed on to QDialog.
bool TfrmOption::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::FocusIn)
        TextEnter(edit);
    if (edit && event->type() == QEvent::FocusOut &&
        (edit == edtPrintOffsetX || edit == edtPrintOffsetY))
        PramaiExit(edit);
    return QDialog::eventFilter(watched, event);
}

void TfrmOption::TextEnter(QLineEdit* edit)
{
    m_enteredText[edit] = edit->text();
}

// Signals are blocked so that setText does not start the change handler again. An edit with no
// recorded text would be emptied, which is why load records all five.
void TfrmOption::restore(QLineEdit* edit)
{
    const QSignalBlocker block(edit);
    edit->setText(m_enteredText.value(edit));
}

void TfrmOption::TextChange(QLineEdit* edit)
{
    // An emptied edit may be typed into again; OK refuses it if it stays empty.
    double value = 0;
    const QString text = edit->text().trimmed();
    if (!text.isEmpty() && (!readReal(text, value) || value < 0))
        restore(edit);
}

void TfrmOption::PramaiChange(QLineEdit* edit)
{
    const QString text = edit->text().trimmed();
    int value = 0;
    // An empty text and a lone minus are steps on the way to a number such as -5, so they may stay
    // while typing. A text like 1.5 is no whole number and is undone.
    if (text.isEmpty() || text == QLatin1String("-") || readInt(text, value))
        return;
    restore(edit);
}

// Only the lone minus is undone when the edit is left; an empty offset stays and Check refuses it.
void TfrmOption::PramaiExit(QLineEdit* edit)
{
    if (edit->text().trimmed() == QLatin1String("-"))
        restore(edit);
}

void TfrmOption::setOffsets(const QString& text)
{
    edtPrintOffsetX->setText(text);
    edtPrintOffsetY->setText(text);
}

// Only the free style, index 0 or no choice, lets the user edit the zoom factors and leaves their
// numbers alone. The other units write their own factors and set both offsets to 0, so a caller
// that wants other numbers must set them after this call.
void TfrmOption::ComboBox1Change()
{
    const int unit = ComboBox1->currentIndex();
    const bool free = unit <= 0;
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, edtGraphZoomPar,
                                                      edtPrintZoomPar})
        w->setEnabled(free);
    // The base factors hold for 600 dots per inch; r scales them, so 1200 gives 2.
    const double r = m_printerResolution / 600.0;
    switch (unit) {
    case 1:
        edtGraphZoomPar->setText(QStringLiteral("0.1"));
        edtPrintZoomPar->setText(QStringLiteral("1"));
        setOffsets(QStringLiteral("0"));
        break;
    case 2:
        // An inch is 25.4 mm, so these are the factors of case 3 times 25.4. At 600 dots per inch
        // the screen factor is 25.4 * 2.359 = 59.9186, shown as 59.91860. Shorter numbers are
        // padded with leading spaces to 8 characters, which readReal trims.
        edtGraphZoomPar->setText(QString::asprintf("%8.5f", 25.4 * m_screenBase * r));
        edtPrintZoomPar->setText(QString::asprintf("%8.5f", 25.4 * m_printerBase * r));
        setOffsets(QStringLiteral("0"));
        break;
    case 3:
        edtGraphZoomPar->setText(realText(r * m_screenBase));
        edtPrintZoomPar->setText(realText(r * m_printerBase));
        setOffsets(QStringLiteral("0"));
        break;
    default:
        break;
    }
}

void TfrmOption::chkPriorityClick()
{
    const bool on = chkPriority->isChecked();
    barPriority->setEnabled(on);
    Label12->setEnabled(on);
    Label13->setEnabled(on);
}

// The code holds both alignments as bits: 8 is bottom, 1 is vertical centre and neither is top; 4
// is horizontal centre, 2 is right and neither is left. When 8 and 1 are both set the centre wins,
// because it is set last, and 4 wins over 2. For example, 14 is 8 + 4 + 2, so bottom and
// horizontal centre.
void TfrmOption::setTextBasePoint(int code)
{
    ComboBox3->setCurrentIndex((code & 8) ? 0 : 1);
    if (code & 1)
        ComboBox3->setCurrentIndex(2);
    ComboBox2->setCurrentIndex((code & 4) ? 2 : (code & 2) ? 1 : 0);
}

int TfrmOption::TextBasePoint() const
{
    const int v = ComboBox3->currentIndex();
    const int h = ComboBox2->currentIndex();
    // The horizontal centre is written as 6, both bits, so 14 comes back as 8 + 6 while a loaded 4
    // comes back as 6. The result is the sum of 0, 1 or 8 and 0, 2 or 6.
    return (v == 0 ? 8 : v == 2 ? 1 : 0) + (h == 1 ? 2 : h == 2 ? 6 : 0);
}

// Shows a positive priority as its power of ten: 100 has the logarithm 2 and gives position 3. A
// value between powers is rounded down, so 500 also gives 3 and is read back as 100, and the
// slider's range holds larger powers at 5. Zero means unchecked, with the slider parked at 5.
void TfrmOption::setPriority(int priority)
{
    chkPriority->setChecked(priority != 0);
    barPriority->setValue(priority == 0 ? 5 : int(std::trunc(std::log10(double(priority)))) + 1);
    // toggled comes only on a change, so the enabled states are set here in any case.
    chkPriorityClick();
}

int TfrmOption::Priority() const
{
    if (!chkPriority->isChecked())
        return 0;
    return int(std::pow(10.0, barPriority->value() - 1));
}

void TfrmOption::load(const TVanteoSettings& s, double printerResolution)
{
    m_printerResolution = printerResolution;
    m_screenBase = 2.359;
    m_printerBase = 23.5;
    // A stored unit outside 0..3 falls back to the free style.
    ComboBox1->setCurrentIndex(s.ScaleSelect >= 0 && s.ScaleSelect <= 3 ? s.ScaleSelect : 0);
    ComboBox1Change();
    // The unit change above may have overwritten the zoom factors and offsets, so the stored ones
    // are written after it.
    edtGraphZoomPar->setText(realText(s.GraphZoomPar));
    edtPrintZoomPar->setText(realText(s.PrintZoomPar));
    edtPrintOffsetX->setText(QString::number(s.PrintOffsetX));
    edtPrintOffsetY->setText(QString::number(s.PrintOffsetY));
    setRadioIndex(optPrintAbsZero, s.PrintAbsZero);
    setRadioIndex(optStrRotDirect, s.StrRotDirect);
    setRadioIndex(optClipBordForm, s.ClipBordForm);
    chkJustSizeArea->setChecked(s.JustSizeArea);
    chkRememberForm->setChecked(s.RememberForm);
    chkErrorLogShow->setChecked(s.ErrorLogShow);
    chkSy2Ka_Switch->setChecked(s.Sy2Ka_Switch);
    edtAnimetonTerm->setText(realText(s.AnimetonTerm));
    chkAnimetonLoop->setChecked(s.AnimetonLoop);
    setTextBasePoint(s.StrBasePoint);
    setPriority(s.PlotPriority);
    // These two have no widget; they are held here so that Button1Click can reset them and values
    // can return them.
    m_aspectRatioY = s.AspectRatioY;
    m_zoomRatioMax = s.ZoomRatioMax;
    // Recorded last, so that an undo goes back to the loaded texts.
    for (QLineEdit* e : {edtGraphZoomPar, edtPrintZoomPar, edtAnimetonTerm, edtPrintOffsetX,
                         edtPrintOffsetY})
        TextEnter(e);
}

// Gives the caption of the first field that cannot be used, or an empty text when all can. Real
// fields must be finite and at least 0, while offsets may be negative; an empty edit fails in both
// loops.
QString TfrmOption::Check() const
{
    double real = 0;
    for (const auto& [edit, label] : {std::pair{edtGraphZoomPar, Label1},
                                      std::pair{edtPrintZoomPar, Label2},
                                      std::pair{edtAnimetonTerm, Label11}}) {
        if (!readReal(edit->text(), real) || real < 0)
            return label->text();
    }
    int whole = 0;
    for (QLineEdit* e : {edtPrintOffsetX, edtPrintOffsetY}) {
        if (!readInt(e->text(), whole))
            return GroupBox2->title();
    }
    return QString();
}

TVanteoSettings TfrmOption::values(const TVanteoSettings& settings) const
{
    // Starting from a copy passes through the fields the dialog does not show, such as
    // BackGroundCl and ScreenSize.
    TVanteoSettings s = settings;
    s.ScaleSelect = ComboBox1->currentIndex();
    // Check has to accept the edits first, since readReal and readInt write 0 for a text that is
    // no number.
    readReal(edtGraphZoomPar->text(), s.GraphZoomPar);
    readReal(edtPrintZoomPar->text(), s.PrintZoomPar);
    readInt(edtPrintOffsetX->text(), s.PrintOffsetX);
    readInt(edtPrintOffsetY->text(), s.PrintOffsetY);
    s.PrintAbsZero = radioIndex(optPrintAbsZero);
    s.StrRotDirect = radioIndex(optStrRotDirect);
    s.ClipBordForm = radioIndex(optClipBordForm);
    s.JustSizeArea = chkJustSizeArea->isChecked();
    s.RememberForm = chkRememberForm->isChecked();
    s.ErrorLogShow = chkErrorLogShow->isChecked();
    s.Sy2Ka_Switch = chkSy2Ka_Switch->isChecked();
    readReal(edtAnimetonTerm->text(), s.AnimetonTerm);
    s.AnimetonLoop = chkAnimetonLoop->isChecked();
    s.StrBasePoint = TextBasePoint();
    s.PlotPriority = Priority();
    s.AspectRatioY = m_aspectRatioY;
    s.ZoomRatioMax = m_zoomRatioMax;
    return s;
}

void TfrmOption::ApplyCaptions(const TVanteoCaptions& captions)
{
    for (const OptionCaption& c : kOptionCaptions) {
        const QString name = QString::fromLatin1(c.component);
        // findChild looks only below the dialog, so the dialog's own name is matched separately.
        QWidget* widget = name == objectName() ? this : findChild<QWidget*>(name);
        if (widget)
            setCaption(widget, c.item, captions.Text(QString::fromLatin1(c.key)));
    }
}

void TfrmOption::Button1Click()
{
    // ComboBox1Change writes factors scaled by the resolution, and the lines after it put the
    // plain bases 2.359 and 23.5 in their place, so the order matters.
    ComboBox1->setCurrentIndex(3);
    ComboBox1Change();
    edtGraphZoomPar->setText(realText(m_screenBase));
    edtPrintZoomPar->setText(realText(m_printerBase));
    setOffsets(QStringLiteral("0"));
    // Left and bottom make code 8, the default StrBasePoint.
    ComboBox2->setCurrentIndex(0);
    ComboBox3->setCurrentIndex(0);
    setRadioIndex(optPrintAbsZero, 1);
    setRadioIndex(optStrRotDirect, 0);
    setRadioIndex(optClipBordForm, 0);
    chkJustSizeArea->setChecked(false);
    chkRememberForm->setChecked(false);
    chkErrorLogShow->setChecked(true);
    chkSy2Ka_Switch->setChecked(false);
    edtAnimetonTerm->setText(QStringLiteral("0.5"));
    chkAnimetonLoop->setChecked(false);
    setPriority(0);
    m_aspectRatioY = 1.0;
    m_zoomRatioMax = 2;
}

void TfrmOption::Button2Click()
{
    const QString bad = Check();
    // A refused value keeps the dialog open with the user's text as typed, so it can be corrected.
    if (!bad.isEmpty()) {
        ShowError(QStringLiteral("This value is not valid: ") + bad, windowTitle());
        return;
    }
    accept();
}

void TfrmOption::Button3Click()
{
    reject();
}
