#include "sign_up_checks.h"

#include "error_mapping.h"
#include "failures.h"
#include "refusal_texts.h"

void checkSignUpInput(const SignUpInput &input)
{
    if (input.role == UserRole::admin)
        throw AuthFailure(refusalText(Refusal::adminSelfRegistration));
    if (!input.popiaConsent) throw AuthFailure(refusalText(Refusal::consentRequired));
    if (input.password.size() < TandrelRepository::kMinPasswordLength)
        throw AuthFailure(refusalText(Refusal::passwordTooShort));
    if (input.domainIds.size() > TandrelRepository::kMaxDomains)
        failWith(QStringLiteral("max_domains"));
}
