#pragma once

#include "TDoc.h"

#include <QDialog>
#include <QString>

#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace veks::settings {
class TSectionGrid;
}

// planset: the settings wizard of a plan-view plot: kind of view, time window, kilometre
// posts, streamline or particle-trace settings and the sections to mark. OK writes
// planset.ini beside the program; Cancel (also a close by the window manager) removes the
// case's old planplot.plt. Owned by the program's main routine; it owns its document.

namespace planset {

class TForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    QStackedWidget* pgcSetupWizard;
    QWidget* tbsInit;
    QWidget* tbsTimeSpan;
    QWidget* tbsStreamLine;
    QWidget* tbsParticleTrace;
    QWidget* tbsOudan;
    QWidget* tbsDistance;
    QFrame* Panel1;
    QPushButton* btnNext;
    QPushButton* Button2;
    QPushButton* btnBack;
    QPushButton* btnOK;

    QLabel* Label2;
    QLabel* Label13;
    QComboBox* cmbDrawType;
    QLabel* Label3;
    QLabel* Label14;
    QLabel* label333;
    QLabel* Label12;
    QLabel* Label1;
    QComboBox* cmbStartTime;
    QComboBox* cmbEndTime;
    QLabel* Label4;
    QLabel* label44;
    QLabel* Label16;
    QLineEdit* edCountofStreamLine;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label10;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label17;
    QLabel* Label18;
    QLabel* Label19;
    QLabel* Label20;
    QLineEdit* EdCountofParticle;
    QLineEdit* edMaximumParticle;
    QLineEdit* edOutputTimeInterval;
    QLineEdit* edParticleTimeInterval;
    QLabel* Label11;
    veks::settings::TSectionGrid* StringGrid1;
    QComboBox* cmbCell;
    QLabel* Label5;
    QLabel* Label15;
    QLabel* Label21;
    QLabel* Label22;
    QLineEdit* edDistance;
    QCheckBox* chkIsShowDistance;

    veks::settings::TDoc Doc;

    void FormCreate();
    void InitWizard();
    void LoadLanguage();
    void UpdateButtons();
    void btnNextClick();
    void btnBackClick();
    void btnOKClick();
    void Button2Click();
    void chkIsShowDistanceClick();
    bool CheckTimeSpan();
    bool CheckDistanceSpacing();
    bool CheckStreamLineCount();
    bool CheckParticleSettings();
    bool CheckCommentRows();
    void StoreGrid();
    void FillSectionGrid();

    // Cancel and a close by the window manager.
    void reject() override;

private:
    void build();
    QWidget* addPage(const QString& name);
    int kind() const;  // selected kind, from 1
    QWidget* pageAfterDistance() const;

    std::vector<QString> m_kinds;       // C21 to C25
    QString m_messages[9];              // M1 to M8
    QStringList m_headers;              // C26 to C28
    QString m_left, m_right;            // C29, C30
    QString m_lang;
};

}  // namespace planset
