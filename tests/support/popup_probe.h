// What a person sees of the popups in a window: which ones are open, what lies on top at a
// point, whether a popup draws a panel of its own under everything it shows and whether it
// lies inside the window.
#pragma once

#include <QList>
#include <QPointF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

namespace PopupProbe {

// The popups of the window that are open (fully shown, not entering or leaving), lowest
// first. Tooltips are left out: they come and go with the pointer, and no key closes them.
QList<QObject *> openPopups(QQuickWindow *window);
// The tooltips of the window that are fully shown, those of controls made by a Repeater or a
// view included.
QList<QObject *> openToolTips(QQuickWindow *window);
// Empty when the tooltip lies on top under its own centre and inside the window; otherwise
// what is wrong, for the failure message.
QString toolTipFault(QQuickWindow *window, QObject *toolTip);
// The item that carries the popup's panel and content on the window's overlay.
QQuickItem *popupItem(QObject *popup);
// The popup's centre in the window.
QPointF centre(QObject *popup);
// The topmost item that draws something at the point (a rectangle, text, image, a scrim),
// following the window's stacking and clipping; null when none does.
QQuickItem *topmostDrawnAt(QQuickWindow *window, QPointF scenePoint);
// Whether that item is the popup's or lies inside it.
bool belongsTo(const QQuickItem *item, QObject *popup);
// Empty when the popup draws an opaque panel under everything of it that shows; otherwise
// what is wrong, for the failure message.
QString panelFault(QObject *popup);
// Empty when the popup, its panel included, lies wholly inside the window; otherwise what
// lies outside, for the failure message: the popup, its rectangle and the window's.
QString placeFault(QObject *popup);
// A short description of a popup for messages: its type and name.
QString describePopup(QObject *popup);
// A short description of an item for messages: its type, name and text.
QString describe(const QQuickItem *item);

} // namespace PopupProbe
