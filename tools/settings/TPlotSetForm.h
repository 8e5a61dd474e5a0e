#pragma once

#include "TDoc.h"

#include <QDialog>
#include <QString>

#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The frame that lonset and xsset share: output times of the result file, a time window and
// up to four profiles (lonset) or eight sections (xsset). OK writes the plot program's
// settings file beside the program; Cancel and the close box remove the case's old plot.
// Owned by the program's main routine; it owns its document.

namespace veks::settings {

class TPlotSetForm : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Profiles, Sections };

    // fontStep false: the language step never changes fonts (lonset2).
    TPlotSetForm(Kind kind, bool fontStep, QWidget* parent = nullptr);

    QPushButton* OK;
    QGroupBox* GroupBox1;
    QLabel* Label11;
    QComboBox* ComboBox1;
    QLabel* Label1;
    QComboBox* ComboBox2;
    QPushButton* Button2;
    QGroupBox* GroupBox2;
    QLabel* Label10;
    std::vector<QComboBox*> ChoiceBoxes;  // ComboBox3 on
    std::vector<QLabel*> ChoiceLabels;    // Label2 on

    TDoc Doc;

    void FormCreate();
    void ReadPostIni();
    bool ReadDistance();
    void ReadCaseOut();
    void FillCombos();
    void SelectDefaultItems();
    void LoadLanguage();

    void OKClick();
    bool CheckTimes();
    void LoadIniHead();
    void CollectChosenItems();
    void Button2Click();
    // Opens the grid window on the document; no control is bound to it.
    void Button1Click();

    QString settingsPath() const;
    // Cancel, Escape and the close box: the old plot goes, so it cannot pass for a new one.
    void reject() override;

private:
    bool sections() const { return m_kind == Kind::Sections; }
    void build();

    Kind m_kind;
    bool m_fontStep;
    QString m_lang;
    QString m_timeMessage;  // C7
};

// The item that the text of a box names: typed text equal to an item selects it, other
// text selects nothing (-1).
int SelectedIndex(const QComboBox* box);

}  // namespace veks::settings
