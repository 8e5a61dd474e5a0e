#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TRProject;
class TRSurEdit;
class UpDown;

// Position, scale and rotation of the current background picture as numbers. Modeless; it
// follows the current picture at every FormShow.
class TfrmBImgPar : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBImgPar(QWidget* parent = nullptr);

    TRProject* Project = nullptr;
    // The background redraw and the plan's rotate cursor, given by the background tool.
    std::function<void()> DrawBackImages;
    std::function<void()> SetRotateCursor;

    void FormShow();
    void Button1Click();
    // Stores box 1 (X), 2 (Y), 3 (scale) or 4 (rotation) into the current picture.
    void EditExit(int box);
    void UpDownChanging(int box, int direction);

    QLabel *Label1, *Label2, *Label3, *Label4;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4;
    UpDown *UpDown1, *UpDown2, *UpDown3, *UpDown4;
    QPushButton* Button1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* box(int n) const;
    TRSurEdit* current() const;

    bool m_filling = false;
};
