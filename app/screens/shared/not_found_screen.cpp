#include "screens/shared/not_found_screen.h"

#include "core/screen_context.h"

void NotFoundScreenState::goHome()
{
    ScreenContext::current().router().go(QStringLiteral("/"));
}
