#pragma once

#include "THQParam.h"
#include "TRParamData.h"

#include <QDialog>
#include <QStringList>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;

// What the parameter editor changes of a case: the editor works on this copy, and OK hands it
// back whole once every field passed its check.
struct TParamEditValues {
    QString MkDate;
    QString Author;
    QString HQFile;
    QString Comment;   // comma text of the memo lines
    int CalcMethod = 0;
    std::vector<QStringList> SectionValues;   // per section, the entries' values
    THQParam HQ;
    std::vector<TOtherFile> OtherFiles;
    QStringList RemovedCopies;   // copies in the case folder to delete when OK applies

    static TParamEditValues of(const TRParamData& c);
    // Writes the values into the case and deletes the removed copies.
    void applyTo(TRParamData& c) const;
};

// The modal editor of one case's parameters: a first page with the case's properties, its
// hydrograph and attached files, then one page of fields per section. Made by the case tree
// for each edit; a computed case is only shown.
class TfrmParamEdit : public QDialog {
    Q_OBJECT
public:
    TfrmParamEdit(TRParamData& item, bool editable, QWidget* parent = nullptr);

    // True when text passes the check ("None" or "type,lower,upper[,special]"). A check that
    // cannot be read gives false and sets *malformed.
    static bool CheckValue(const QString& text, const QString& check, bool* malformed = nullptr);

    void load(const TParamEditValues& values);
    TParamEditValues values() const;

    void FormShow();
    void Button1Click();   // OK
    void Button3Click();   // choose the hydrograph
    void Button4Click();   // attach files
    void Button5Click();   // remove the picked attachment

    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QLabel* edtMkDate;
    QLineEdit* edtAuthor;
    QLineEdit* edtHQFile;
    QPlainTextEdit* Memo1;
    QGroupBox* RadioGroup1;
    QRadioButton *RadioButton1, *RadioButton2;
    QListWidget* ListBox1;
    QGroupBox* GroupBox1;
    QLabel *StaticText1, *StaticText2;
    QProgressBar* Gauge1;
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5;
    QStatusBar* StatusBar1;
    std::vector<QLineEdit*> Edits;   // one per entry, in section and entry order
    std::vector<QLabel*> Labels;
    QString FirstAttachedPath;

private:
    void buildPages();
    void fillAttachments();
    bool refuseAttachment(const QString& path) const;
    QString text(const char* key) const;

    TRParamData& m_case;
    bool m_editable;
    TParamEditValues m_values;
    QString m_loadedMemo;
};
