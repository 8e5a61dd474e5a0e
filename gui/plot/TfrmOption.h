#pragma once

#include "TVanteoSettings.h"

#include <QDialog>
#include <QHash>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class TVanteoCaptions;

// The viewer's options dialog: edits the shared viewer settings. Every field is checked before
// any is taken. Owned by its viewer window.
class TfrmOption : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOption(QWidget* owner);

    // Fills the controls; the resolution is the printer's dots per inch.
    void load(const TVanteoSettings& settings, double printerResolution);
    // The settings with the dialog's values taken over; call only when Check() passes.
    TVanteoSettings values(const TVanteoSettings& settings) const;
    // The caption of the first field that does not hold a valid value; empty when all do.
    QString Check() const;
    void ApplyCaptions(const TVanteoCaptions& captions);

    // The text origin and the priority as the controls give them.
    int TextBasePoint() const;
    int Priority() const;

    void TextEnter(QLineEdit* edit);
    void TextChange(QLineEdit* edit);
    void PramaiChange(QLineEdit* edit);
    void PramaiExit(QLineEdit* edit);
    void ComboBox1Change();
    void chkPriorityClick();
    void Button1Click();
    void Button2Click();
    void Button3Click();

    QGroupBox* GroupBox1;
    QLabel* Label3;
    QComboBox* ComboBox1;
    QLabel* Label1;
    QLineEdit* edtGraphZoomPar;
    QLabel* Label2;
    QLineEdit* edtPrintZoomPar;
    QGroupBox* GroupBox2;
    QLineEdit* edtPrintOffsetX;
    QLineEdit* edtPrintOffsetY;
    QGroupBox* GroupBox3;
    QCheckBox* chkPriority;
    QSlider* barPriority;
    QLabel* Label13;
    QLabel* Label12;
    QGroupBox* optPrintAbsZero;
    QGroupBox* optClipBordForm;
    QGroupBox* optStrRotDirect;
    QGroupBox* GroupBox4;
    QComboBox* ComboBox2;
    QComboBox* ComboBox3;
    QCheckBox* chkJustSizeArea;
    QCheckBox* chkRememberForm;
    QCheckBox* chkErrorLogShow;
    QCheckBox* chkSy2Ka_Switch;
    QCheckBox* chkAnimetonLoop;
    QCheckBox* chkFirstLoad;
    QLabel* Label10;
    QLabel* Label11;
    QLineEdit* edtAnimetonTerm;
    QLabel* Label7;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUnitGroup();
    void buildOffsetGroup();
    void buildPriorityGroup();
    void buildRadioGroups();
    void buildOriginGroup();
    void buildChecks();
    void connectHandlers();
    void setOffsets(const QString& text);
    void restore(QLineEdit* edit);
    void setTextBasePoint(int code);
    void setPriority(int priority);

    QHash<const QLineEdit*, QString> m_enteredText;
    double m_printerResolution = 600;
    double m_screenBase = 2.359;
    double m_printerBase = 23.5;
    double m_aspectRatioY = 1.0;
    int m_zoomRatioMax = 2;
};
