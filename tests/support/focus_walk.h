// Where the keyboard focus is, for the sweeps: whether it is on a control a person can see
// inside a page or popup.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QQuickItem;
class QQuickWindow;

namespace focus_walk {

// Empty when the window's focus is on a shown control inside one of the roots (a page, the
// navigation, a popup's item); otherwise where it is, for the failure message.
QString placeFault(QQuickWindow *window, const QList<QQuickItem *> &roots);

} // namespace focus_walk
