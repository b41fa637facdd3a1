// The window a popup shows in: its content's, or, before the popup has been shown, its
// parent's. For the attached types that watch a popup's window (ClosingPress, WheelCloses).
#pragma once

#include <QQuickItem>
#include <QQuickWindow>

inline QQuickWindow *popupWindow(QObject *popup)
{
    auto *content = popup ? popup->property("contentItem").value<QQuickItem *>() : nullptr;
    if (content && content->window()) return content->window();
    auto *parent = popup ? popup->property("parent").value<QQuickItem *>() : nullptr;
    return parent ? parent->window() : nullptr;
}
