#pragma once

#include <QObject>

class QComboBox;
class QLabel;
class QToolBar;
class QToolButton;
class TRProject;
class TfrmAttrSet;
class TfrmSectionEdit;
class TfrmSetNumber;

// The attribute tool bar controller: chooses the edited attribute, starts the attribute undo
// history afresh when attribute mode is entered and opens the batch dialog. No window of its
// own: the main window owns the controls, creates one instance at its first show and binds it.
class TfrmAttrEdit : public QObject {
    Q_OBJECT
public:
    explicit TfrmAttrEdit(QObject* parent = nullptr);

    TRProject* Project = nullptr;
    TfrmSectionEdit* Plan = nullptr;
    TfrmSetNumber* SetNumber = nullptr;
    TfrmAttrSet* AttrSet = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QLabel* Panel1 = nullptr;          // kind of the edited attribute
    QComboBox* ComboBox1 = nullptr;    // the edited attribute
    QToolButton* ToolButton8 = nullptr;   // batch setting

    void BindHandlers();
    void Show();
    void Close() {}
    void ShowSettings();
    void ComboBox1Change();
    void ToolButton8Click();
};
