/*
 * Applies one section of the chosen language file to a live window. TranslateForm reads the
 * choice, gathers the window's components once, switches fonts when the choice is not Japanese,
 * then walks the section's keys. A key is split at its dots, its component looked up by object
 * name, and its class part turned into a kind by which SetComponentText picks a setter. TBitBtn
 * keys take a separate path whose rules depend on the form name. A key that matches nothing is
 * skipped, so the rest of the section still applies.
 */
#include "TranslateForm.h"

#include "FileDialogTexts.h"
#include "IniFile.h"
#include "LabeledEdit.h"
#include "LangText.h"
#include "LanguageChoice.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaProperty>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>

#include <optional>

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Writes a string property that the object declares (text, title, ...); false when it has none.
bool writeDeclaredProperty(QObject* o, const char* name, const QString& value)
{
    // setProperty would add a dynamic property for a name the object does not declare, so the meta
    // object is asked first.
    const QMetaObject* meta = o->metaObject();
    const int index = meta->indexOfProperty(name);
    if (index < 0 || !meta->property(index).isWritable())
        return false;
    return o->setProperty(name, value);
}

void setCaption(QObject* o, const QString& text)
{
    // QMenu is tested before the window branch because a pop-up menu also counts as a window, yet
    // its caption is its title. A widget that fits no branch gets the text in the first of text,
    // caption and title that it declares as writable.
    if (auto* l = qobject_cast<QLabel*>(o))
        l->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(o))
        b->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(o))
        g->setTitle(text);
    else if (auto* a = qobject_cast<QAction*>(o))
        a->setText(text);
    else if (auto* m = qobject_cast<QMenu*>(o))
        m->setTitle(text);
    else if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow())
        w->setWindowTitle(text);
    else if (!writeDeclaredProperty(o, "text", text) && !writeDeclaredProperty(o, "caption", text))
        writeDeclaredProperty(o, "title", text);
}

// A hint is what the mouse shows over the control and the status line shows for it.
void setHint(QObject* o, const QString& text)
{
    // A menu is shown in its bar or parent menu through its action, so the hint is redirected
    // there and the next branch sets it.
    if (auto* m = qobject_cast<QMenu*>(o))
        o = m->menuAction();
    if (auto* a = qobject_cast<QAction*>(o)) {
        a->setToolTip(text);
        a->setStatusTip(text);
    } else if (auto* w = qobject_cast<QWidget*>(o)) {
        w->setToolTip(text);
        w->setStatusTip(text);
    }
}

void setTabCaption(QObject* o, const QString& text)
{
    auto* page = qobject_cast<QWidget*>(o);
    // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is not the direct
    // parent and the ancestors are climbed. indexOf gives -1 when the widget merely lies somewhere
    // inside a page; the climb then goes on to an outer tab widget.
    for (QWidget* p = page ? page->parentWidget() : nullptr; p; p = p->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(p)) {
            const int index = tabs->indexOf(page);
            if (index >= 0) {
                tabs->setTabText(index, text);
                return;
            }
        }
    }
    // Outside a tab widget the component is captioned like any other.
    setCaption(o, text);
}

void setDialogText(QObject* o, const QString& property, const QString& text)
{
    const bool title = sameName(property, QStringLiteral("Title"));
    const bool filter = sameName(property, QStringLiteral("Filter"));
    // FileDialogTexts is handed the filter as the language file writes it; only a real QFileDialog
    // needs it converted here. Properties other than Title and Filter are ignored.
    if (auto* d = qobject_cast<FileDialogTexts*>(o)) {
        if (title)
            d->setTitle(text);
        else if (filter)
            d->setFilter(text);
    } else if (auto* d = qobject_cast<QFileDialog*>(o)) {
        // QFileDialog takes a list of filters: "Sections|*.csv|All files|*.*" becomes "Sections
        // (*.csv);;All files (*)" and is split into two entries.
        if (title)
            d->setWindowTitle(text);
        else if (filter)
            d->setNameFilters(FileDialogTexts::qtFilter(text).split(QStringLiteral(";;")));
    }
}

// The whole number after the first "_" of a property part ("Column_3" -> 3).
std::optional<int> indexAfterUnderscore(const QString& property)
{
    // All that follows the first underscore must be a number: "Column_2" gives 2, while
    // "Column_2_x" leaves "2_x", which toInt rejects. "Column0" has no underscore and gives
    // nothing.
    const int underscore = property.indexOf('_');
    if (underscore < 0)
        return std::nullopt;
    bool ok = false;
    const int n = property.mid(underscore + 1).toInt(&ok);
    // The callers check just the upper bound of the index, so a negative number has to be refused
    // here.
    if (!ok || n < 0)
        return std::nullopt;
    return n;
}

void setColumnCaption(QObject* o, int column, const QString& text)
{
    // The tree and table widgets are item views too, so they must be tested before the general
    // view branch, which goes through the model.
    if (auto* tree = qobject_cast<QTreeWidget*>(o)) {
        if (column < tree->columnCount())
            tree->headerItem()->setText(column, text);
    } else if (auto* table = qobject_cast<QTableWidget*>(o)) {
        if (column < table->columnCount()) {
            // A table has no header item for a column until one is set, and horizontalHeaderItem
            // returns null till then. The table takes ownership of the new item.
            if (!table->horizontalHeaderItem(column))
                table->setHorizontalHeaderItem(column, new QTableWidgetItem);
            table->horizontalHeaderItem(column)->setText(text);
        }
    } else if (auto* view = qobject_cast<QAbstractItemView*>(o)) {
        if (QAbstractItemModel* model = view->model(); model && column < model->columnCount())
            model->setHeaderData(column, Qt::Horizontal, text);
    }
}

// A radio group is a group box whose radio buttons are its items, in the order they were made.
void setRadioItem(QObject* o, int item, const QString& text)
{
    // The search goes through nested containers as well, so "Items_2" means the third radio button
    // found anywhere below the group. A number past the end is ignored.
    const QList<QRadioButton*> buttons = o->findChildren<QRadioButton*>();
    if (item < buttons.size())
        buttons[item]->setText(text);
}

void setAttachedLabel(QObject* o, const QString& text)
{
    if (auto* edit = qobject_cast<LabeledEdit*>(o)) {
        edit->label()->setText(text);
        return;
    }
    auto* w = qobject_cast<QWidget*>(o);
    if (!w)
        return;
    // A plain edit has its caption in a separate label tied to it by setBuddy. That label may sit
    // in any container, so the whole window is searched and the first match is used.
    for (QLabel* l : w->window()->findChildren<QLabel*>())
        if (l->buddy() == w) {
            l->setText(text);
            return;
        }
}

// Splits a key into class, component and property parts at its first two dots, each trimmed.
struct KeyParts {
    QString className;
    QString component;
    QString property;
};

// "TLabel.Label1.Caption" has its dots at 6 and 13, so the middle part is the 6 characters from 7,
// "Label1". Further dots stay in the property part. With fewer than two dots the later parts are
// empty, and findByName refuses an empty component name.
KeyParts splitKey(const QString& key)
{
    const int first = key.indexOf('.');
    if (first < 0)
        return KeyParts{key.trimmed(), QString(), QString()};
    const int second = key.indexOf('.', first + 1);
    if (second < 0)
        return KeyParts{key.left(first).trimmed(), key.mid(first + 1).trimmed(), QString()};
    return KeyParts{key.left(first).trimmed(), key.mid(first + 1, second - first - 1).trimmed(),
                    key.mid(second + 1).trimmed()};
}

// The buttons of the main window that a "TBitBtn" key may name.
bool isMainWindowBitBtn(const QString& name)
{
    static const QStringList names = {"BBtnBack", "BBtnEnd",  "BBtNext",   "BBtnMenu",
                                      "BBtnMode", "BBtnSave", "BBtnViewer"};
    // This comparison heeds case, unlike the component lookup before it: "bbtnsave" finds the
    // button BBtnSave but is refused here.
    return names.contains(name);
}

// The form name comes from the component part of the TForm key and is compared exactly. In frmMain
// the listed buttons get a caption, and BBtnMenu the same text as its hint. In frmAutoAjust the
// text goes to BitBtn1 whichever existing component the key names, so found is not used there.
// Other forms ignore these keys.
void applyBitBtnKey(const QObjectList& components, const QString& formKeyName,
                    const QString& component, QObject* found, const QString& value)
{
    if (formKeyName == QLatin1String("frmMain")) {
        if (!isMainWindowBitBtn(component))
            return;
        setCaption(found, value);
        if (component == QLatin1String("BBtnMenu"))
            setHint(found, value);
    } else if (formKeyName == QLatin1String("frmAutoAjust")) {
        for (QObject* o : components)
            if (o->objectName() == QLatin1String("BitBtn1")) {
                setCaption(o, value);
                break;
            }
    }
}

// The system's class name of a component, as far as the font switch asks for it.
QString systemClassOf(QObject* o)
{
    // A declared kind wins over the Qt class. Even an empty one counts, and it keeps the widget
    // out of the font switch.
    const QVariant declared = o->property("systemClass");
    if (declared.isValid())
        return declared.toString();
    QObject* parent = o->parent();
    if (qobject_cast<LabeledEdit*>(o))
        return QStringLiteral("TLabeledEdit");
    // Parts of a composite control take their font from it.
    if (qobject_cast<LabeledEdit*>(parent) || qobject_cast<QComboBox*>(parent))
        return QString();
    if (qobject_cast<QLabel*>(o))
        return QStringLiteral("TLabel");
    if (qobject_cast<QPushButton*>(o))
        return QStringLiteral("TButton");
    if (qobject_cast<QCheckBox*>(o))
        return QStringLiteral("TCheckBox");
    if (qobject_cast<QToolBar*>(o))
        return QStringLiteral("TToolBar");
    if (qobject_cast<QGroupBox*>(o))
        return QStringLiteral("TGroupBox");
    if (qobject_cast<QTreeWidget*>(o) || qobject_cast<QListWidget*>(o))
        return QStringLiteral("TListView");
    if (qobject_cast<QTabWidget*>(o))
        return QStringLiteral("TPageControl");
    // The line edit inside a spin box is a part of that control and not an edit of its own.
    if (qobject_cast<QLineEdit*>(o) && !qobject_cast<QAbstractSpinBox*>(parent))
        return QStringLiteral("TEdit");
    if (qobject_cast<QComboBox*>(o))
        return QStringLiteral("TComboBox");
    // The exact class name is compared because labels and item views derive from QFrame too, and a
    // cast would take them for panels.
    if (qstrcmp(o->metaObject()->className(), "QFrame") == 0)
        return QStringLiteral("TPanel");
    return QString();
}

bool takesEnglishFont(const QString& systemClass)
{
    static const QStringList classes = {
        "TLabel", "TButton",      "TCheckBox",   "TToolBar", "TGroupBox", "TBitBtn",
        "TListView", "TPageControl", "TStaticText", "TEdit", "TComboBox", "TPanel",
        "TRadioGroup", "TLabeledEdit", "TImage"};
    // An empty class means that systemClassOf knows no kind for the widget, which then keeps its
    // own or its inherited font.
    return !systemClass.isEmpty() && classes.contains(systemClass, Qt::CaseInsensitive);
}

void setTahoma8(QWidget* w)
{
    // Family and size change; a designed bold or italic stays.
    QFont font = w->font();
    font.setFamily(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    w->setFont(font);
}

// A child window (a dialog or tool window parented to this one) is a window of its own with its
// own section; pop-ups such as menus belong to the window that holds them.
bool isOwnWindow(const QWidget* w)
{
    switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

// The components a window owns, in creation order, without those of its child windows.
void collectComponents(QObject* parent, QObjectList& out)
{
    // Skipping a child window without descending leaves out its whole subtree. A component is
    // listed before its own children, and this order decides which one findByName returns when
    // names repeat.
    for (QObject* child : parent->children()) {
        if (auto* w = qobject_cast<QWidget*>(child); w && isOwnWindow(w))
            continue;
        out.append(child);
        collectComponents(child, out);
    }
}

QObjectList componentsOf(QWidget* window)
{
    QObjectList components;
    collectComponents(window, components);
    return components;
}

void applyEnglishFonts(QWidget* window, const QObjectList& components)
{
    // Children without a font of their own inherit the window's. A font set on a widget itself
    // outweighs the inherited one, so the listed kinds are set directly in the loop.
    setTahoma8(window);
    for (QObject* o : components)
        if (auto* w = qobject_cast<QWidget*>(o); w && takesEnglishFont(systemClassOf(w)))
            setTahoma8(w);
}

QObject* findByName(const QObjectList& components, const QString& name)
{
    // Unnamed components have an empty object name, so an empty name would match the first of
    // them.
    if (name.isEmpty())
        return nullptr;
    for (QObject* o : components)
        if (sameName(o->objectName(), name))
            return o;
    return nullptr;
}

}  // namespace

int ComponentKindOf(const QString& upperClassPart)
{
    // The position in this list is the ComponentKind number, so both orders must stay in step:
    // "TEDIT" is at 13, which is KindEdit. The comparison is exact, hence the upper-casing by the
    // caller.
    static const QStringList kinds = {
        "TLABEL",   "TBUTTON",    "TOPENDIALOG", "TMENUITEM",          "TCHECKBOX",
        "TGROUPBOX", "TTABSHEET", "TTOOLBUTTON", "TLISTVIEW",          "TSTATICTEXT",
        "TOPENPICTUREDIALOG",     "TSAVEDIALOG", "TSAVEPICTUREDIALOG", "TEDIT",
        "TCOMBOBOX", "TPANEL",    "TLABELEDEDIT", "TRADIOGROUP"};
    return static_cast<int>(kinds.indexOf(upperClassPart));
}

void SetComponentText(QObject* component, const QString& property, const QString& value,
                      int kind)
{
    if (!component)
        return;
    const QString text = value.trimmed();
    const QString prop = property.trimmed();
    // The kind comes from the class part of the key and not from the component itself, so the
    // setters test the widget's real type on their own.
    switch (kind) {
    // These kinds ignore the property part: whatever it says, the text becomes the caption.
    case KindLabel:
    case KindButton:
    case KindCheckBox:
    case KindGroupBox:
    case KindStaticText:
    case KindPanel:
        setCaption(component, text);
        break;
    case KindOpenDialog:
    case KindOpenPictureDialog:
    case KindSaveDialog:
    case KindSavePictureDialog:
        setDialogText(component, prop, text);
        break;
    case KindMenuItem:
        // A property other than Hint or Caption changes nothing on a menu item, whereas a tool
        // button below takes it as its hint.
        if (sameName(prop, QStringLiteral("Hint")))
            setHint(component, text);
        else if (sameName(prop, QStringLiteral("Caption")))
            setCaption(component, text);
        break;
    case KindTabSheet:
        setTabCaption(component, text);
        break;
    case KindToolButton:
        if (sameName(prop, QStringLiteral("Caption")))
            setCaption(component, text);
        else
            setHint(component, text);
        break;
    case KindListView:
        if (const auto column = indexAfterUnderscore(prop))
            setColumnCaption(component, *column, text);
        break;
    // The text becomes the hint whatever the property is called, even "Text", so the content of
    // the edit is never overwritten.
    case KindEdit:
        setHint(component, text);
        break;
    case KindComboBox:
        // On a combo box that is not editable, setCurrentText selects the entry with that text and
        // changes nothing when there is none.
        if (sameName(prop, QStringLiteral("Hint")))
            setHint(component, text);
        else if (sameName(prop, QStringLiteral("Text")))
            if (auto* combo = qobject_cast<QComboBox*>(component))
                combo->setCurrentText(text);
        break;
    case KindLabeledEdit:
        setAttachedLabel(component, text);
        break;
    case KindRadioGroup:
        if (sameName(prop, QStringLiteral("Caption")))
            setCaption(component, text);
        else if (const auto item = indexAfterUnderscore(prop))
            setRadioItem(component, *item, text);
        break;
    default:
        break;
    }
}

QWidget* FindApplicationWindow(const QString& formName)
{
    // Widget lists exist only under a QApplication, and an empty name would match the first
    // unnamed widget.
    if (formName.isEmpty() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    // Top-level windows come first, so an inner widget that bears the same name does not win over
    // a real window.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (sameName(w->objectName(), formName))
            return w;
    // A window may also live inside another one (a docked form).
    for (QWidget* w : QApplication::allWidgets())
        if (sameName(w->objectName(), formName))
            return w;
    return nullptr;
}

QObject* FindComponent(QWidget* window, const QString& name)
{
    // The component list is gathered anew on each call; for many lookups in one window a single
    // list is cheaper, as in TranslateForm.
    return window ? findByName(componentsOf(window), name) : nullptr;
}

// Needs an existing window, unlike FindComponent, which accepts null.
void ApplyEnglishFonts(QWidget* window)
{
    applyEnglishFonts(window, componentsOf(window));
}

void TranslateForm(const QString& formName)
{
    const QString select = ReadLanguageSelect();
    // Kept before the window is looked for, so a call for an unknown window still updates the text
    // that FixLanguageCode uses.
    KeepLanguageSelect(select);
    QWidget* window = FindApplicationWindow(formName);
    // Neither fonts nor texts add components, so the window's list is gathered once.
    const QObjectList components = window ? componentsOf(window) : QObjectList();
    if (window && !IsJapaneseSelect(select))
        applyEnglishFonts(window, components);

    // The fonts are already switched at this point; without the language file just the texts stay
    // as designed.
    const IniFile texts(LanguageFilePath(select));
    if (!texts.exists())
        return;

    bool formKeySeen = false;
    QString formKeyName;
    for (const QString& key : texts.keys(formName)) {
        const QString value = texts.readString(formName, key);
        const KeyParts parts = splitKey(key);
        // Without a window this never holds, so formKeySeen stays false and the whole section is
        // passed over. The class name must match exactly, while the property part is not looked
        // at.
        if (parts.className == QLatin1String("TForm") && window) {
            formKeySeen = true;
            formKeyName = parts.component;
            window->setWindowTitle(value);
            continue;
        }
        // A window section starts with its TForm key; keys before it are ignored.
        if (!formKeySeen)
            continue;
        QObject* component = findByName(components, parts.component);
        if (!component)
            continue;
        // Upper-casing lets "tlabel" work like "TLabel". TBitBtn is not among the kinds, so it
        // gives -1 and is then compared in its exact spelling.
        const int kind = ComponentKindOf(parts.className.toUpper());
        if (kind >= 0)
            SetComponentText(component, parts.property, value, kind);
        else if (parts.className == QLatin1String("TBitBtn"))
            applyBitBtnKey(components, formKeyName, parts.component, component, value);
    }
}
