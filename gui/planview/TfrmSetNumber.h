#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TRProject;
class TfrmSectionEdit;

// The attribute value dialog: one value of the edited attribute for every selected node of the
// plan, written to the grid file with an undo step. Shown modally by the plan controller; one
// instance lives for the program's run; the project and the plan are the main window's.
class TfrmSetNumber : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetNumber(QWidget* parent = nullptr);

    TRProject* Project = nullptr;
    TfrmSectionEdit* Plan = nullptr;
    double SetValue = 0;   // the value real attributes take
    int SetFlag = 0;       // 1 or 0, the value other attributes take

    QLabel* Label1;
    QLineEdit* Edit1;
    QComboBox* ComBox;
    QPushButton *Button1, *Button2, *Button3;

    void FormShow();
    void RefreshValue();
    // Sets the value on the selection and writes the grid; false (nothing changed, no undo
    // step) when the grid could not be written.
    bool ApplyToSelection();
    // Writes the grid and pushes an undo snapshot of attribute k; false when it could not be
    // written.
    bool PushAttrUndo(int k);
    void EnableApply(bool on);
    // False when the text is not a number (the error is shown, nothing stored).
    bool Edit1Exit();
    void ComBoxExit();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    // Digits, "." and backspace pass.
    static bool NumberKey(QChar key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool storeBox();
    void apply();
};
