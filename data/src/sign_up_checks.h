// What both backends refuse in a registration before anything is stored or sent.
#pragma once

#include "tandrel_repository.h"

// Raises the first refusal the input meets, in this order: an administrator's role, no
// consent, a short password, too many interest areas. Whether the address is free is the
// backend's own question.
void checkSignUpInput(const SignUpInput &input);
