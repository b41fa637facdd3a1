/*
 * Judges form entries one field at a time: each rule trims the text, passwords excepted, and
 * returns the message for the first test that fails, or none. Where a rule has a message for a
 * blank field, that test comes before length and shape. The patterns sit in function-local
 * statics, built once and shared by later calls. The LinkedIn rule and normaliseLinkedin add a
 * missing scheme in the same way, so the address checked is the address produced.
 */
#include "format/validators.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

// Turns a Latin-1 literal into a rejection; characters beyond Latin-1 would come out garbled
// through this call.
std::optional<QString> message(const char *text)
{
    return QString::fromLatin1(text);
}

const QRegularExpression &emailPattern()
{
    // \s must match every white space character that trimming removes, not only ASCII.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[^@\\s]+@[^@\\s]+\\.[^@\\s]{2,}")),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

const QRegularExpression &slugPattern()
{
    // Without the anchors, a slug such as a_b would match on its first letter alone.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-z0-9-]+")));
    return pattern;
}

// A sign and decimal digits, or a sign, 0x and hexadecimal digits. A number too large for
// 64 bits is still a whole number, so it reads as out of range rather than as no number.
enum class WholeNumber { none, inRange, outOfRange };

// Sorts an entry by shape first and by value second, so text that is no number and a number beyond
// 0 to 60 get different messages. 0x3C reads as 60 and is in range; 0x3D reads as 61 and is not.
WholeNumber readYears(const QString &text)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("([+-]?)(?:0[xX]([0-9a-fA-F]+)|([0-9]+))")));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return WholeNumber::none;
    const bool negative = match.captured(1) == QLatin1String("-");
    // Group 2 needs at least one digit, so a length above zero means the hexadecimal branch
    // matched; a bare 0x fits neither branch and has returned already.
    const bool hex = match.capturedLength(2) > 0;
    bool ok = false;
    const qulonglong magnitude
        = hex ? match.captured(2).toULongLong(&ok, 16) : match.captured(3).toULongLong(&ok, 10);
    // The pattern guarantees digits, so the conversion can fail only by overflowing 64 bits.
    if (!ok) return WholeNumber::outOfRange;
    // Zero is settled before the sign is looked at, so -0 is in range while -5 is not.
    if (magnitude == 0) return WholeNumber::inRange;
    if (negative || magnitude > 60) return WholeNumber::outOfRange;
    return WholeNumber::inRange;
}

} // namespace

std::optional<QString> Validators::email(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return message("Enter your email address.");
    if (!emailPattern().match(trimmed).hasMatch())
        return message("Enter a valid email address, like name@students.velmar.ac.za.");
    return std::nullopt;
}

std::optional<QString> Validators::name(const QString &text)
{
    const qsizetype length = text.trimmed().size();
    if (length == 0) return message("Enter your full name.");
    if (length == 1) return message("That name looks too short.");
    if (length > 100) return message("Keep your name under 100 characters.");
    return std::nullopt;
}

std::optional<QString> Validators::newPassword(const QString &text)
{
    if (text.isEmpty()) return message("Choose a password.");
    // Spaces at either end count towards the eight, as the text is taken untrimmed.
    if (text.size() < 8) return message("Use at least 8 characters.");
    return std::nullopt;
}

// Tests only for presence: a password shorter than newPassword demands is not turned away here.
std::optional<QString> Validators::signInPassword(const QString &text)
{
    if (text.isEmpty()) return message("Enter your password.");
    return std::nullopt;
}

std::optional<QString> Validators::bio(const QString &text)
{
    const qsizetype length = text.trimmed().size();
    if (length == 0) return message("Add a short bio so others know who you are.");
    if (length > 1000) return message("Keep your bio to 1000 characters or fewer.");
    return std::nullopt;
}

std::optional<QString> Validators::linkedin(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    const QString address
        = trimmed.startsWith(QLatin1String("http")) ? trimmed : QLatin1String("https://") + trimmed;
    const QUrl url(address, QUrl::StrictMode);
    const QString host = url.host().toLower();
    const QString domain = linkedinDomain();
    // The domain itself or a sub-domain of it: a host that merely contains the text, such
    // as linkedin.com.example.net, belongs to someone else.
    const bool onLinkedin = host == domain || host.endsWith(QLatin1Char('.') + domain);
    if (url.isValid() && onLinkedin) return std::nullopt;
    return QLatin1String("Enter a LinkedIn profile link, like ") + domain
        + QLatin1String("/in/your-name.");
}

std::optional<QString> Validators::years(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return message("Enter your years of experience.");
    switch (readYears(trimmed)) {
    case WholeNumber::none:
        return message("Use a whole number, like 5.");
    case WholeNumber::outOfRange:
        return message("Enter a number between 0 and 60.");
    case WholeNumber::inRange:
        break;
    }
    return std::nullopt;
}

std::optional<QString> Validators::required(const QString &text, const QString &label)
{
    if (text.trimmed().isEmpty()) return label + QLatin1String(" is required.");
    return std::nullopt;
}

std::optional<QString> Validators::requestNote(const QString &text)
{
    const qsizetype length = text.trimmed().size();
    if (length == 0) return message("Tell your mentor what you would like help with.");
    // Both ends of the range are included: notes of 10 and of 300 units pass, 9 and 301 do not.
    if (length < 10)
        return message("Add at least 10 characters so your mentor knows what to prepare.");
    if (length > 300) return message("Keep your note to 300 characters or fewer.");
    return std::nullopt;
}

std::optional<QString> Validators::rejectionReason(const QString &text)
{
    const qsizetype length = text.trimmed().size();
    if (length == 0) return message("Give the applicant a reason so they can reapply.");
    if (length < 10) return message("Add a little more detail so the reason is useful.");
    if (length > 500) return message("Keep the reason to 500 characters or fewer.");
    return std::nullopt;
}

std::optional<QString> Validators::domainName(const QString &text)
{
    const qsizetype length = text.trimmed().size();
    if (length == 0) return message("Enter a domain name.");
    if (length > 100) return message("Keep domain names to 100 characters or fewer.");
    return std::nullopt;
}

std::optional<QString> Validators::orgName(const QString &text)
{
    const qsizetype length = text.trimmed().size();
    // An empty name also lands here, since its length of 0 is below 2.
    if (length < 2) return message("Enter a name of at least 2 characters.");
    if (length > 120) return message("Keep the name to 120 characters or fewer.");
    return std::nullopt;
}

std::optional<QString> Validators::orgSlug(const QString &text)
{
    // Checks a lower-cased copy, so My-Org passes as my-org; the caller's text stays as typed.
    const QString slug = text.trimmed().toLower();
    if (slug.size() < 2 || slug.size() > 60) return message("Use 2 to 60 characters.");
    if (!slugPattern().match(slug).hasMatch())
        return message("Use only lowercase letters, numbers and hyphens.");
    return std::nullopt;
}

std::optional<QString> Validators::optionalMax(const QString &text, int maximum)
{
    // A blank entry passes for a maximum of zero or more, which keeps the field optional.
    if (text.trimmed().size() > maximum)
        return QLatin1String("Keep this to ") + QString::number(maximum)
            + QLatin1String(" characters or fewer.");
    return std::nullopt;
}

std::optional<QString> normaliseLinkedin(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    // Must stay in step with the prefix test in Validators::linkedin, or the address produced
    // could differ from the one checked.
    if (trimmed.startsWith(QLatin1String("http"))) return trimmed;
    return QLatin1String("https://") + trimmed;
}
