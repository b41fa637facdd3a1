// Scrolling as a mouse wheel does it: notches sent to the window over a scroller, until the
// scroller rests at its end.
#pragma once

#include "support/settled_target.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <functional>

namespace wheel_scroll {

// Waits until the scroller has settled where the wheel is turned over it (no popup opening
// under the pointer, nothing that holds it still moving); false, with a warning naming what
// did not settle, when it does not.
inline bool settled(QQuickItem *scroller)
{
    const QString fault = SettledTarget::waitFor(scroller, SettledTarget::Aim::Wheel);
    if (!fault.isEmpty()) qWarning("wheel_scroll: %s", qPrintable(fault));
    return fault.isEmpty();
}

// A wheel event over the point of the window, stamped as a device stamps its events:
// Flickable reads the wheel's speed from their times.
inline void send(QQuickWindow *window, QPointF at, QPoint pixels, QPoint angle,
    Qt::ScrollPhase phase = Qt::NoScrollPhase)
{
    QWheelEvent event(at, window->mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier,
        phase, false, Qt::MouseEventNotSynthesized);
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    static quint64 last = 0;
    last = std::max(last + 1, quint64(clock.elapsed()));
    event.setTimestamp(last);
    QGuiApplication::sendEvent(window, &event);
}

// What lies under the point of the window: each shown item that holds it, as "class 'name'",
// indented under the item that holds it, the topmost child first. For a wheel that stops, it
// tells what the wheel reaches.
inline QStringList underPoint(QQuickWindow *window, QPointF at)
{
    QStringList found;
    const std::function<void(QQuickItem *, int)> visit = [&](QQuickItem *item, int depth) {
        QList<QQuickItem *> children = item->childItems();
        std::stable_sort(children.begin(), children.end(),
            [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
        std::reverse(children.begin(), children.end());
        for (QQuickItem *child : children) {
            if (!child->isVisible() || child->opacity() <= 0) continue;
            const bool inside = child->contains(child->mapFromScene(at));
            if (!inside && child->clip()) continue;
            const qsizetype mark = found.size();
            visit(child, depth + 1);
            if (inside || found.size() > mark) {
                found.insert(mark,
                    QStringLiteral("%1%2 '%3'%4")
                        .arg(QString(depth * 2, u' '),
                            QString::fromLatin1(child->metaObject()->className()),
                            child->objectName(),
                            child->isEnabled() ? QString() : QStringLiteral(" (disabled)")));
            }
        }
    };
    if (window) visit(window->contentItem(), 0);
    return found;
}

// One notch of a mouse wheel over the point of the window: down (or right) when `steps` is
// negative, up (or left) when positive.
inline void notch(QQuickWindow *window, QPointF at, int steps = -1, bool sideways = false)
{
    send(window, at, QPoint(), sideways ? QPoint(120 * steps, 0) : QPoint(0, 120 * steps));
}

// One stroke of two fingers down (`pixels` negative) or up a touchpad over the point, as the
// desktop's input stack reports it: pixels straight from the pad beside the angle derived
// from them, in a few events.
inline void stroke(QQuickWindow *window, QPointF at, int pixels = -40)
{
    for (int step = 0; step < 4; ++step)
        send(window, at, QPoint(0, pixels / 4), QPoint(0, pixels / 4 * 3));
}

// The middle of the part of the scroller that shows in the window.
inline QPointF middleOf(const QQuickItem *scroller)
{
    QRectF shown = scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));
    if (scroller->window()) shown &= QRectF(QPointF(0, 0), QSizeF(scroller->window()->size()));
    return shown.center();
}

// A scroller the wheel should move: a shown, interactive Flickable with more content than
// room along the axis.
inline bool canMove(const QQuickItem *item, bool sideways = false)
{
    if (!item->inherits("QQuickFlickable") || !item->property("interactive").toBool()) return false;
    const int direction = item->property("flickableDirection").toInt();
    const qreal content = item->property(sideways ? "contentWidth" : "contentHeight").toReal();
    const qreal room = sideways ? item->width() : item->height();
    // AutoFlickDirection (0) and AutoFlickIfNeeded (0xc) move along an axis whose content is
    // larger than the view.
    const int axis = sideways ? 1 : 2;
    const bool automatic = direction == 0 || direction == 0xc;
    return (automatic || (direction & axis)) && content > room + 0.5;
}

// One notch of the wheel (or one stroke of the pad) over the middle of a scroller that can
// move, towards its far end or, when it rests there, back; whether it then moves within
// `timeoutMs`.
inline bool movesOnce(QQuickItem *scroller, const std::function<void()> &frame,
    bool touchpad = false, int timeoutMs = 1000)
{
    QQuickWindow *window = scroller ? scroller->window() : nullptr;
    if (!window || !settled(scroller)) return false;
    const qreal before = scroller->property("contentY").toReal();
    const int direction = scroller->property("atYEnd").toBool() ? 1 : -1;
    if (touchpad)
        stroke(window, middleOf(scroller), 40 * direction);
    else
        notch(window, middleOf(scroller), direction);
    QElapsedTimer clock;
    clock.start();
    do {
        frame();
        if (std::abs(scroller->property("contentY").toReal() - before) > 0.5) return true;
    } while (clock.elapsed() < timeoutMs);
    return false;
}

// Whether the scroller, turned notch by notch (`turn` sends one notch or stroke), comes to rest
// where `there` says: false when it stops getting nearer for `stuckLimit` turns in a row, or when
// `timeoutMs` pass with no progress at all. Progress, not time, is the measure: on a loaded
// machine a frame can take a long while, and a list that moves slowly still moves.
inline bool turnUntil(QQuickItem *scroller, const char *there, const std::function<void()> &turn,
    const std::function<void()> &frame, int timeoutMs, int stuckLimit = 25)
{
    const char *position = qstrncmp(there, "atX", 3) == 0 ? "contentX" : "contentY";
    if (!settled(scroller)) return false;
    QElapsedTimer sinceProgress, overall;
    sinceProgress.start();
    overall.start();
    int stuck = 0;
    qreal last = scroller->property(position).toReal();
    // A scroller that moves without ever resting where it should is stopped at ten times the
    // budget.
    while ((stuck < stuckLimit || sinceProgress.elapsed() < timeoutMs)
        && overall.elapsed() < 10 * qint64(timeoutMs)) {
        if (scroller->property(there).toBool() && !scroller->property("moving").toBool())
            return true;
        turn();
        frame();
        const auto moved
            = [&] { return std::abs(scroller->property(position).toReal() - last) > 0.5; };
        if (!moved()) {
            // The frame after a notch may still show the old place (the scroller's animation
            // starts with the next one), and notches that come while a scroller still moves
            // can hold it a pixel short of its end on a slow machine: let it come to rest, and
            // count what the notch did by then.
            QElapsedTimer rest;
            rest.start();
            while (scroller->property("moving").toBool() && rest.elapsed() < 2000)
                frame();
        }
        if (moved()) {
            stuck = 0;
            sinceProgress.restart();
        } else {
            ++stuck;
        }
        last = scroller->property(position).toReal();
    }
    qWarning("wheel_scroll: %s stopped at %s %g of %g (room %g), moving %d; under the wheel:\n  %s",
        qPrintable(scroller->objectName()), position, scroller->property(position).toReal(),
        scroller->property(qstrcmp(position, "contentX") == 0 ? "contentWidth" : "contentHeight")
            .toReal(),
        qstrcmp(position, "contentX") == 0 ? scroller->width() : scroller->height(),
        scroller->property("moving").toBool(),
        qPrintable(
            underPoint(scroller->window(), middleOf(scroller)).join(QStringLiteral("\n  "))));
    return false;
}

// Turns the wheel over the scroller until it rests at its end (its bottom, or its right end
// when `sideways`), letting a frame pass after each notch; false when it stops getting there.
inline bool toEnd(QQuickItem *scroller, const std::function<void()> &frame, bool sideways = false,
    int timeoutMs = 20000)
{
    QQuickWindow *window = scroller ? scroller->window() : nullptr;
    if (!window) return false;
    return turnUntil(
        scroller, sideways ? "atXEnd" : "atYEnd",
        [&] { notch(window, middleOf(scroller), -1, sideways); }, frame, timeoutMs);
}

// Turns the wheel (or, with `touchpad`, strokes the pad) over the scroller until it rests at
// its top (`up`) or bottom; false when it stops getting there.
inline bool toTopOrBottom(QQuickItem *scroller, bool up, const std::function<void()> &frame,
    bool touchpad = false, int timeoutMs = 5000)
{
    QQuickWindow *window = scroller ? scroller->window() : nullptr;
    if (!window) return false;
    const int direction = up ? 1 : -1;
    return turnUntil(
        scroller, up ? "atYBeginning" : "atYEnd",
        [&] {
            if (touchpad)
                stroke(window, middleOf(scroller), 40 * direction);
            else
                notch(window, middleOf(scroller), direction);
        },
        frame, timeoutMs);
}

} // namespace wheel_scroll
