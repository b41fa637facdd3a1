// Scrolling as a mouse wheel does it: notches sent to the window over a scroller, until the
// scroller rests at its end.
#pragma once

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWheelEvent>
#include <algorithm>
#include <functional>

namespace wheel_scroll {

// One notch of a mouse wheel over the point of the window: down (or right) when `steps` is
// negative, up (or left) when positive.
inline void notch(QQuickWindow *window, QPointF at, int steps = -1, bool sideways = false)
{
    const QPoint angle = sideways ? QPoint(120 * steps, 0) : QPoint(0, 120 * steps);
    QWheelEvent event(at, window->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false, Qt::MouseEventNotSynthesized);
    // Flickable reads the wheel's speed from the times of its events, as a device stamps them.
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    static quint64 last = 0;
    last = std::max(last + 1, quint64(clock.elapsed()));
    event.setTimestamp(last);
    QGuiApplication::sendEvent(window, &event);
}

// The middle of the part of the scroller that shows in the window.
inline QPointF middleOf(const QQuickItem *scroller)
{
    QRectF shown = scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));
    if (scroller->window()) shown &= QRectF(QPointF(0, 0), QSizeF(scroller->window()->size()));
    return shown.center();
}

// Turns the wheel over the scroller until it rests at its end (its bottom, or its right end
// when `sideways`), letting a frame pass after each notch; false when it does not get there
// in `timeoutMs`.
inline bool toEnd(QQuickItem *scroller, const std::function<void()> &frame, bool sideways = false,
    int timeoutMs = 20000)
{
    QQuickWindow *window = scroller ? scroller->window() : nullptr;
    if (!window) return false;
    const char *atEnd = sideways ? "atXEnd" : "atYEnd";
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (scroller->property(atEnd).toBool() && !scroller->property("moving").toBool())
            return true;
        notch(window, middleOf(scroller), -1, sideways);
        frame();
    }
    return false;
}

} // namespace wheel_scroll
