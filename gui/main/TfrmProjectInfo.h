#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The project properties dialog: author, creation date, comment and the current engine.
class TfrmProjectInfo : public QDialog {
    Q_OBJECT
public:
    struct Values {
        QString Author;
        QString CreateDate;
        QStringList Comment;   // memo lines
        QString Engine;
    };

    explicit TfrmProjectInfo(QWidget* parent = nullptr);

    void load(const Values& values);
    Values values() const;

    void FormShow();
    void Button1Click();
    void Button2Click();

    QLineEdit* Edit1;
    QLabel* lblDate;
    QPlainTextEdit* Memo1;
    QLabel* StaticText1;
    QPushButton *Button1, *Button2;

private:
    Values m_loaded;
};
