// Opens a page over the current one and reloads a view once that page has been closed, so that
// a list or record shows what was changed on the page above it.
#pragma once

#include <QObject>
#include <QString>

class AsyncViewState;

// Pushes the location; when the pushed page later leaves the router's pages, reloads `view`
// (not awaited: the view shows the load's outcome) unless it is loading already: a view shown
// again after the pages changed data reloads by itself (AsyncViewState::setShown). Nothing is
// watched when the push went elsewhere (a redirect), and nothing happens after `owner` has gone.
void pushThenReload(QObject *owner, AsyncViewState *view, const QString &location);
