#pragma once

#include <QString>

class QObject;
class QWidget;

// Window translation: every window calls TranslateForm with its own name when it is shown.
// The section of that name in the chosen language file holds keys <Class>.<Component>.<Prop>;
// the class part says how the text is applied (ComponentKind), components are found by
// objectName without regard to case. Choosing English also switches fonts to Tahoma 8.

// How SetComponentText applies a text; the numbers are those the language files rely on.
enum ComponentKind : int {
    KindLabel = 0,
    KindButton = 1,
    KindOpenDialog = 2,
    KindMenuItem = 3,
    KindCheckBox = 4,
    KindGroupBox = 5,
    KindTabSheet = 6,
    KindToolButton = 7,
    KindListView = 8,
    KindStaticText = 9,
    KindOpenPictureDialog = 10,
    KindSaveDialog = 11,
    KindSavePictureDialog = 12,
    KindEdit = 13,
    KindComboBox = 14,
    KindPanel = 15,
    KindLabeledEdit = 16,
    KindRadioGroup = 17,
};

// The kind for an upper-cased class part ("TLABEL" -> 0); -1 when it names none.
int ComponentKindOf(const QString& upperClassPart);

// Applies the English font switch and the texts of section formName to the application's
// window of that name (compared without regard to case). Keeps the raw Select text.
void TranslateForm(const QString& formName);

// Sets one text of one component; property is compared without regard to case.
void SetComponentText(QObject* component, const QString& property, const QString& value,
                      int kind);

// The application's window named formName (without regard to case), or nullptr.
QWidget* FindApplicationWindow(const QString& formName);

// The component of window named name (without regard to case), or nullptr.
QObject* FindComponent(QWidget* window, const QString& name);

// The English font switch on one window: Tahoma 8 for the window and for its components of
// the kinds that carry their own font. A widget may name its kind in the dynamic property
// "systemClass" ("TPanel", "TImage", ...) where its Qt class does not tell.
void ApplyEnglishFonts(QWidget* window);
