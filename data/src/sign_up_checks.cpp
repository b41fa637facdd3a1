#include "sign_up_checks.h"

#include "error_mapping.h"
#include "failures.h"
#include "shared_sentences.h"

void checkSignUpInput(const SignUpInput &input)
{
    if (input.role == UserRole::admin)
        throw AuthFailure(sharedSentence(SharedSentence::adminSelfRegistration));
    if (!input.popiaConsent) throw AuthFailure(sharedSentence(SharedSentence::consentRequired));
    if (input.password.size() < TandrelRepository::kMinPasswordLength)
        throw AuthFailure(sharedSentence(SharedSentence::passwordTooShort));
    if (input.domainIds.size() > TandrelRepository::kMaxDomains) failWith(Refusal::maxDomains);
}
