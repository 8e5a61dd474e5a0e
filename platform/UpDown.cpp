/*
 * Stacks two small arrow buttons, up over down, and turns a click on either into changing(+1) or
 * changing(-1), keeping no number of its own.
 */
#include "UpDown.h"

#include <QToolButton>
#include <QVBoxLayout>

UpDown::UpDown(QWidget* parent) : QWidget(parent)
{
    m_up = new QToolButton(this);
    m_up->setObjectName(QStringLiteral("up"));
    m_up->setArrowType(Qt::UpArrow);
    // With auto-repeat a button held down emits clicked again and again, so the box keeps
    // stepping.
    m_up->setAutoRepeat(true);
    m_down = new QToolButton(this);
    m_down->setObjectName(QStringLiteral("down"));
    m_down->setArrowType(Qt::DownArrow);
    m_down->setAutoRepeat(true);
    for (QToolButton* b : {m_up, m_down})
        b->setFixedSize(16, 11);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_up);
    column->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, [this] { emit changing(+1); });
    connect(m_down, &QToolButton::clicked, this, [this] { emit changing(-1); });
}
