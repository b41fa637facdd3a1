// The form rules shared by the sign-in, registration, profile, request, feedback, reason and
// administration forms, and the LinkedIn address the forms store.
#pragma once

#include <QString>
#include <optional>

// Each rule takes a field's text (a null text counts as empty) and gives the message to show
// under the field, or none when the text is acceptable. Lengths count UTF-16 code units and,
// passwords apart, are measured after trimming.
class Validators
{
public:
    static std::optional<QString> email(const QString &text);
    static std::optional<QString> name(const QString &text);
    static std::optional<QString> newPassword(const QString &text);
    static std::optional<QString> signInPassword(const QString &text);
    static std::optional<QString> bio(const QString &text);
    static std::optional<QString> linkedin(const QString &text);
    static std::optional<QString> years(const QString &text);
    static std::optional<QString> required(const QString &text, const QString &label);
    static std::optional<QString> requestNote(const QString &text);
    static std::optional<QString> rejectionReason(const QString &text);
    static std::optional<QString> domainName(const QString &text);
    static std::optional<QString> orgName(const QString &text);
    static std::optional<QString> orgSlug(const QString &text);
    static std::optional<QString> optionalMax(const QString &text, int maximum);

    // The domain a LinkedIn address must be on (itself or a sub-domain).
    static QString linkedinDomain() { return QStringLiteral("linkedin.com"); }
};

// The trimmed entry, with "https://" in front unless it begins with "http"; none when empty.
std::optional<QString> normaliseLinkedin(const QString &text);
