#pragma once

#include <QDialog>

// A window of the program whose own issue has not landed yet: hidden, named as the window
// will be (frmCompDlg for TfrmCompDlg), so that the start-up order, translation and the
// main window's open and close calls work already.
class TPlaceholderForm : public QDialog {
    Q_OBJECT
public:
    explicit TPlaceholderForm(const QString& className, QWidget* parent = nullptr);

    const QString& ClassName() const { return m_className; }

private:
    QString m_className;
};
