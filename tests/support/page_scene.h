// A page's scene (see visible_scene.h) beside the scene of its location opened fresh, for the
// tests that hold a kept page shown again to a fresh one.
#pragma once

#include "support/visible_scene.h"

#include <QString>
#include <optional>

class TandrelApp;

// The window's scene, without the items its shown pages declare live (their `liveItems`).
VisibleScene shownScene(TandrelApp &app);

// Goes to the location through the router, as the rail and links do, and waits for its page
// to be settled, showing its data and laid out; false (the running test failed) when it was
// not.
bool visitPage(TandrelApp &app, const QString &location);

// The location opened fresh in the same window: the kept pages let go, another page shown,
// then the location; none (the running test failed) when that did not settle.
std::optional<VisibleScene> freshScene(TandrelApp &app, const QString &location);
