#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class TRProject;

// The drawing order of the background pictures, which of them show, and removing one or all.
// Modal; it works on the project's list at once.
class TfrmBImgOrder : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBImgOrder(QWidget* parent = nullptr);

    TRProject* Project = nullptr;
    // Clears and redraws the background; fires the plan's section-edited event.
    std::function<void()> Redraw;
    std::function<void()> SectionEdited;

    void FormShow();
    void Button1Click();   // top
    void Button2Click();   // up
    void Button3Click();   // down
    void Button4Click();   // bottom
    void Button5Click();   // remove
    void Button6Click();   // remove all
    void Button7Click();   // close
    void CheckListBox1ClickCheck(int index);
    void CheckBox1Click();
    void ResetTemplateIfEmpty();

    QLabel* Label1;
    QListWidget* CheckListBox1;
    QCheckBox* CheckBox1;
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6, *Button7;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void moveTo(int from, int to);
    void afterChange(bool fireEdited);
    void fill();
};
