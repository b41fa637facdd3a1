// Where a page's popups open, for the sweeps: the page itself, and each dialog, sheet or
// picker that a button of the page (or of what it opened) leads to. Drop-downs are found in
// each place by themselves; the buttons that open dialogs, sheets and pickers are named per
// screen, since pressing every button of a page would also save, send and navigate.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class AppWindowDriver;
class QObject;
class QQuickItem;

struct PopupPlace
{
    // The buttons pressed one after the other, each opening a dialog, sheet or popup; none
    // for the page itself.
    QStringList path;
    // The last button opens a popup of its own (a picker, a menu) rather than a dialog or
    // sheet with drop-downs in it.
    bool opensPopup = false;

    QString name() const;
};

namespace PopupPlaces {

// The page first, then the places the screen's buttons lead to.
QList<PopupPlace> of(const QString &screen);

// Presses the place's buttons, by a click or from the keyboard (focus and Space), each once
// what it opened before is fully shown; the popup the last one opened, or null for the page.
// A step that fails fails the running test.
QObject *open(AppWindowDriver &window, const PopupPlace &place, bool byKeyboard);
// Closes whatever is open with Escape, as a person would; false when something stays open.
bool leave(AppWindowDriver &window);

// The drop-down fields shown and enabled inside the root (the page, a dialog's or sheet's
// item), in tree order.
QList<QQuickItem *> dropDowns(QQuickItem *root);
// A drop-down field's list.
QObject *listOf(QQuickItem *dropDown);

} // namespace PopupPlaces
