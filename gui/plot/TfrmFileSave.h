#pragma once

#include <QDialog>
#include <QHash>
#include <QString>

class QLineEdit;
class QPushButton;
class QRadioButton;

// The viewer's page-range dialog for saving: all pages or a range of them. Owned by its
// viewer window.
class TVanteoCaptions;

class TfrmFileSave : public QDialog {
    Q_OBJECT
public:
    struct Values {
        bool allPages = true;
        int minPage = 1;
        int maxPage = 1;
    };

    explicit TfrmFileSave(QWidget* owner);
    // The captions of the caption file, where it has them.
    void ApplyCaptions(const TVanteoCaptions& captions);

    void load(const Values& values);
    Values values() const;

    void OkButtonClick();
    void CancelButtonClick();
    void MinPageEnter(QLineEdit* edit);
    void MinPageChange(QLineEdit* edit);
    void PrintAllPageClick();

    QRadioButton* PrintAllPage;
    QRadioButton* PrintPageNums;
    QRadioButton* PrintSelection;
    QLineEdit* MinPage;
    QLineEdit* MaxPage;
    QPushButton* OkButton;
    QPushButton* CancelButton;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The text each page edit held when it was entered.
    QHash<const QLineEdit*, QString> m_enteredText;
};
