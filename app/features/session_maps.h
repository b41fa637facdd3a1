// Sessions, session views and people read back from the maps QML holds (as record_maps.h
// writes them), for the components that work on them in C++.
#pragma once

#include "models_core.h"

#include <QVariant>

// Missing or unreadable fields read as none or as the record's defaults: a component shows
// what it can of a half-filled map rather than failing inside a binding. Instants may be
// ISO texts or dates; statuses declared names ("inProgress") or stored texts. A view's
// feedback and chat preview are not read.
PersonSummary personFromVariant(const QVariant &value);
Session sessionFromVariant(const QVariant &value);
SessionView sessionViewFromVariant(const QVariant &value);
// A user id given from QML: none for undefined, null or an empty text.
std::optional<QString> userIdFromVariant(const QVariant &value);
