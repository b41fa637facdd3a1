/*
 * Holds whether passwords are obscured; the tooltip and icon tell what toggling would do next, and
 * both refresh through the signal sent on a change.
 */
#include "components/password_visibility.h"

void PasswordVisibility::setObscured(bool obscured)
{
    if (obscured == m_obscured) return;
    m_obscured = obscured;
    Q_EMIT obscuredChanged();
}

QString PasswordVisibility::toggleTooltip() const
{
    return m_obscured ? QStringLiteral("Show password") : QStringLiteral("Hide password");
}

QString PasswordVisibility::toggleIcon() const
{
    return m_obscured ? QStringLiteral("visibility") : QStringLiteral("visibility_off");
}
