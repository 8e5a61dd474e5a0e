#pragma once

#include <QWidget>

class QToolButton;

// The up-down arrows beside a number box: a pair of small buttons that ask their box to step
// up (+1) or down (-1). The box does the stepping, so each window keeps its own rule.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    void changing(int direction);

private:
    QToolButton* m_up;
    QToolButton* m_down;
};
