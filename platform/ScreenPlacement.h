#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <optional>

// Keeps a window wholly on the screen that holds its anchor (the main window) and at one place:
// its first show centres it over the anchor, each later show puts it where it was when it was
// last hidden, moved back onto that screen and made no larger than it. The window manager's
// cascade of new windows is so left out. Owned by the window it places.
class ScreenPlacement : public QObject {
public:
    // Places the window from now on (and at once when it is shown already).
    static void Keep(QWidget* window, QWidget* anchor);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ScreenPlacement(QWidget* window, QWidget* anchor);
    void place();

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_anchor;
    std::optional<QPoint> m_place;   // where the window was last hidden
};
