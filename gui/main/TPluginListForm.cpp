/*
 * Builds a dialog with four tool buttons above a tree and a multi-column list, and converts
 * between the tree's current node and its position. The constructor neither fills the views nor
 * connects the buttons; that is left to the code using it.
 */
#include "TPluginListForm.h"

#include "ToolPictures.h"

#include <QHBoxLayout>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TPluginListForm::TPluginListForm(const QString& name, const QStringList& commands,
                                 const QStringList& columns, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(name);
    auto* column = new QVBoxLayout(this);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    // Addresses of the members, so that the loop can set each public pointer by index.
    QToolButton** buttons[] = {&ToolButton1, &ToolButton2, &ToolButton3, &ToolButton4};
    for (int k = 0; k < 4; ++k) {
        auto* button = new QToolButton(ToolBar1);
        button->setObjectName(QStringLiteral("ToolButton%1").arg(k + 1));
        // value() gives an empty string past the end, so with three commands the fourth button
        // simply has no text.
        button->setText(commands.value(k));
        static const char* const pictures[] = {"add", "delete", "select", "done"};
        GiveToolPicture(button, QString::fromLatin1(pictures[k]));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        ToolBar1->addWidget(button);
        *buttons[k] = button;
    }
    column->addWidget(ToolBar1);
    auto* row = new QHBoxLayout;
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setColumnCount(static_cast<int>(columns.size()));
    ListView1->setHeaderLabels(columns);
    ListView1->setRootIsDecorated(false);
    row->addWidget(TreeView1, 1);
    row->addWidget(ListView1, 2);
    column->addLayout(row);
    resize(640, 320);
}

int TPluginListForm::pickedIndex() const
{
    QTreeWidgetItem* node = TreeView1->currentItem();
    // Only top-level nodes have a position; a current child node gives -1 as well.
    return node ? TreeView1->indexOfTopLevelItem(node) : -1;
}

void TPluginListForm::pickNode(int index)
{
    // A position outside the tree yields a null item, which leaves no node current.
    TreeView1->setCurrentItem(TreeView1->topLevelItem(index));
}
