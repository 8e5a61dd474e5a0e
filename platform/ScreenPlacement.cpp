/*
 * Keeps a window inside its screen's available area whenever it is shown. Keep() attaches a filter
 * object that is the window's child and so is deleted with it. A show event leads to place(),
 * which shrinks, positions and clamps the window; a hide event stores the position that the next
 * show starts from.
 */
#include "ScreenPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

void ScreenPlacement::Keep(QWidget* window, QWidget* anchor)
{
    if (!window || window == anchor)
        return;
    auto* placement = new ScreenPlacement(window, anchor);
    // A window already on screen has had its show event, so it is placed at once.
    if (window->isVisible())
        placement->place();
}

ScreenPlacement::ScreenPlacement(QWidget* window, QWidget* anchor)
    : QObject(window), m_window(window), m_anchor(anchor)
{
    window->installEventFilter(this);
}

bool ScreenPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Show) {
            place();
            // A window that sizes itself in its own show handler is placed again after it.
            QMetaObject::invokeMethod(this, &ScreenPlacement::place, Qt::QueuedConnection);
        }
        else if (event->type() == QEvent::Hide && !m_window->isMinimized())
            m_place = m_window->pos();
    }
    return QObject::eventFilter(watched, event);
}

void ScreenPlacement::place()
{
    QScreen* screen = m_anchor ? m_anchor->screen() : QGuiApplication::primaryScreen();
    if (!m_window || !screen)
        return;
    const QRect area = screen->availableGeometry();
    // The frame of a window not yet shown is not known; a shown one tells it.
    const QRect frame = m_window->frameGeometry();
    const QSize margins = frame.size() - m_window->geometry().size();
    const QSize fit = area.size() - margins;
    // The minimum size wins over the fit, so the window can remain larger than the area.
    if (m_window->width() > fit.width() || m_window->height() > fit.height())
        m_window->resize(m_window->size().boundedTo(fit).expandedTo(m_window->minimumSize()));
    const QSize outer = m_window->size() + margins;
    QPoint at;
    if (m_place) {
        at = *m_place;
    } else {
        const QRect over = m_anchor && m_anchor->isVisible() ? m_anchor->frameGeometry() : area;
        at = over.center() - QPoint(outer.width() / 2, outer.height() / 2);
    }
    // QRect::right() is left + width - 1, hence the + 1: an area from 0 to 1919 and an outer width
    // of 800 give 1120. The max() keeps the upper bound from falling below the lower for an
    // oversized window, which std::clamp does not allow; such a window lines up with the top left.
    const int right = std::max(area.left(), area.right() + 1 - outer.width());
    const int bottom = std::max(area.top(), area.bottom() + 1 - outer.height());
    at.setX(std::clamp(at.x(), area.left(), right));
    at.setY(std::clamp(at.y(), area.top(), bottom));
    m_window->move(at);
}
