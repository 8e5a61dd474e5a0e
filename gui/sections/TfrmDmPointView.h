#pragma once

#include <QWidget>

#include <functional>

class StringGrid;
class TRProject;

// The read-only table of every node of the computational grid, one row a node (i, j, x, y, z
// and its attribute values). Created once by the program body.
class TfrmDmPointView : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDmPointView(QWidget* parent = nullptr);

    TRProject* Project = nullptr;
    StringGrid* StringGrid1;
    int ClickedRow = 0;
    std::function<void(QObject*)> OnCloseReturn;

    void ShowData();
    // Selects the nodes of the grid row of the 1-based section n; n <= 0 does nothing.
    void SelectSection(int n);
    void FormShow();
    void StringGrid1SelectCell(int col, int row, bool* canSelect);
    void StringGrid1MouseUp();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
