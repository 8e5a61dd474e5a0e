#pragma once

#include <QDialog>

class QToolBar;
class QToolButton;
class QTreeWidget;

// The layout both plug-in list windows share: a tool bar of four commands, the tree of
// registered plug-ins on the left and the rows of the picked one on the right.
class TPluginListForm : public QDialog {
    Q_OBJECT
protected:
    TPluginListForm(const QString& name, const QStringList& commands, const QStringList& columns,
                    QWidget* parent);

    // The position of the picked node, -1 when none is.
    int pickedIndex() const;
    // Selects the node of that position.
    void pickNode(int index);

public:
    QToolBar* ToolBar1;
    QToolButton *ToolButton1, *ToolButton2, *ToolButton3, *ToolButton4;
    QTreeWidget* TreeView1;
    QTreeWidget* ListView1;
};
