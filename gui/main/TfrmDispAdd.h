#pragma once

#include <QDialog>

class FileDialogTexts;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TRProject;
class TVeksPlugin;
class TVeksPluginItem;

// Registration of one display or edit tool: the chosen program or save file is copied into
// the tool folder (Post/ or Pre/ of the program folder).
class TfrmDispAdd : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDispAdd(TRProject& project, QWidget* parent = nullptr);

    // The record to fill, its list and the tool folder, set before showing.
    void Show(TVeksPlugin* list, TVeksPluginItem* item, const QString& targetFolder);
    void SetPathLabel(const QString& text);

    void FormShow();
    void Button1Click();   // register
    void Button3Click();   // choose the tool

    QLineEdit *Edit1, *Edit2, *Edit3;
    QLabel* Label3;
    QPlainTextEdit* Memo1;
    QPushButton *Button1, *Button2, *Button3;
    FileDialogTexts* OpenDialog1;

private:
    TRProject& m_project;
    TVeksPlugin* m_list = nullptr;
    TVeksPluginItem* m_item = nullptr;
    QString m_target;
};
