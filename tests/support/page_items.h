// How many items a page made for the items it draws: every QQuickItem it created, shown or
// not (in its object tree or its visual tree: a view's rows, a popup's content), against those
// of them that put something in the window, counted as the flat scene counts them
// (visible_scene.h). For the benchmarks and for anyone cutting what a page makes.
#pragma once

#include <QMap>
#include <QString>

class QQuickItem;

struct PageItems
{
    int made = 0;
    int drawn = 0;
    // The items that draw nothing, counted by "type in parent's type", for finding what to cut.
    QMap<QString, int> undrawnByType;

    // Items made per item drawn; 0 when nothing draws.
    double perDrawn() const { return drawn > 0 ? double(made) / drawn : 0; }
};

// The page's items now; none while the page is in no window.
PageItems countPageItems(QQuickItem *page);
