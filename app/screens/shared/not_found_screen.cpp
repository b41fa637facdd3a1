/*
 * Sends the viewer away from an unknown location through the current context's router.
 */
#include "screens/shared/not_found_screen.h"

#include "core/screen_context.h"
#include "navigation/app_router.h"
#include "routes/paths.h"

void NotFoundScreenState::goHome()
{
    ScreenContext::current().router().go(Paths::landing());
}
