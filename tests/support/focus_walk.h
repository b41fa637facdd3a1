// Where the keyboard focus is and where Tab takes it, for the sweeps: whether the focus is on
// a control a person can see inside a page or popup, and the walk of Tab and Shift+Tab over
// the controls a pointer can press there, in the order in which they show.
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

// What is wrong with Tab inside the root: a control a pointer can press (shown, enabled,
// clicked or typed into) that Tab does not reach from the root's first control, a Tab that
// goes back up or to the left against the order in which things show, Shift+Tab (sent as a
// keyboard sends it, Backtab with Shift) not walking back the way Tab went. One fault a
// line; empty when none. The focus is then put back where it was.
QStringList tabFaults(QQuickWindow *window, QQuickItem *root);

} // namespace focus_walk
