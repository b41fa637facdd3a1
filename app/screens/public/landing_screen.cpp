/*
 * Supplies one composed line of text and the ways off the welcome page: two go through the router,
 * the third awaits a dialog.
 */
#include "screens/public/landing_screen.h"

#include "core/screen_context.h"
#include "format/south_africa.h"
#include "navigation/app_router.h"
#include "routes/paths.h"

LandingScreenState::LandingScreenState(QObject *parent)
    : QObject(parent)
{
}

QString LandingScreenState::studentsVerifiedPoint() const
{
    return QStringLiteral("Verified straight away with your ") + academicEmailSuffix()
        + QStringLiteral(" email");
}

void LandingScreenState::signIn()
{
    ScreenContext::current().router().go(Paths::login());
}

void LandingScreenState::createAccount()
{
    ScreenContext::current().router().go(Paths::registration());
}

void LandingScreenState::showPrivacyNotice()
{
    doShowPrivacyNotice();
}

QCoro::Task<> LandingScreenState::doShowPrivacyNotice()
{
    const ScreenContext context = ScreenContext::current();
    // Without a valid context there is no dialog service to ask, so the call ends without showing
    // anything.
    if (!context.isValid()) co_return;
    co_await context.dialogs().showPrivacyNotice();
}
