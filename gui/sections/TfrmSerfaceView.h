#pragma once

#include <QWidget>

#include <functional>

class StringGrid;
class TRProject;

// The read-only table of every surveyed cross-section, one block of rows a section (header,
// laterals, elevations, third values, flags, attributes). A click on a block makes that section
// the project's current one and tells the listener. Created once by the program body.
class TfrmSerfaceView : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSerfaceView(QWidget* parent = nullptr);

    TRProject* Project = nullptr;
    StringGrid* StringGrid1;
    int ClickedRow = 0;
    std::function<void(QObject*)> OnCloseReturn;
    std::function<void(QObject*)> OnPrjParChange;

    void ShowData();
    // Selects the block of the 1-based section n and scrolls it into view; n <= 0 does nothing.
    void SelectSection(int n);
    void FormShow();
    void StringGrid1SelectCell(int col, int row, bool* canSelect);
    void StringGrid1MouseUp();
    // Rows of one section's block: five, then one per node attribute.
    int BlockRows() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
