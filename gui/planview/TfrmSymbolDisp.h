#pragma once

#include <QDialog>

#include <functional>
#include <utility>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class TShapes;

// The shape list of the annotation layer: one checked entry per visible shape; unchecking an
// entry hides its shape. Modeless; the drawing tools fill it and repaint on every change.
class TfrmSymbolDisp : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSymbolDisp(QWidget* parent = nullptr);

    using Entries = std::vector<std::pair<QString, TShapes*>>;
    // Fills the list; the shapes are not owned and must outlive the entries.
    void Fill(const Entries& entries);
    std::function<void()> Redraw;

    void FormShow();
    void CheckListBox1ClickCheck(int index);
    void Button1Click();

    QLabel* Label1;
    QListWidget* CheckListBox1;
    QPushButton* Button1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    Entries m_entries;
};
