#pragma once

#include <QDateTime>
#include <QDialog>
#include <QHash>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TRParamData;
class TRProject;

// The case tree: the project's cases with their parameter sections beside the rows of the
// picked node, and the commands to make, delete, copy, move and edit cases. Shown modeless over
// the main window; every command writes the changed cases at once.
class TfrmCompCase : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCompCase(TRProject& project, QWidget* parent = nullptr);

    // Image numbers of a case node.
    static constexpr int CaseImage = 4;
    static constexpr int ComputedImage = 7;

    void FormShow();
    void RefreshTree();
    void TreeView1Click();
    void ToolButton1Click();   // new case
    void ToolButton2Click();   // delete
    void ToolButton3Click();   // copy
    void N3Click();            // up
    void N4Click();            // down
    void ToolButton6Click();   // edit

    // The case of a node (a section node gives its case), or nullptr.
    TRParamData* CaseOf(QTreeWidgetItem* node) const;
    // Reads the case's results from its own folder again when its Case.out changed.
    void RefreshResults(TRParamData& c);

    QToolBar* ToolBar1;
    QToolButton *ToolButton1, *ToolButton2, *ToolButton3, *ToolButton6;
    QTreeWidget* TreeView1;
    QTreeWidget* ListView1;
    QMenu* PopupMenu1;
    QAction *N1, *N2, *N5, *N3, *N4;
    int Index = -1;   // the case last picked at case level

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString text(const char* key) const;
    bool noNode(const char* captionKey);
    void moveCase(int step);
    void keepIfWritten(TRParamData* c);
    void selectCase(const TRParamData* c);
    void addRow(const QString& caption, const QString& value);

    TRProject& m_project;
    QHash<const TRParamData*, QPair<qint64, QDateTime>> m_resultStamps;
};
