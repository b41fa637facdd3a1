/*
 * Lets QML fields run the form rules in Validators. Each call takes the same path: fieldText()
 * turns the QML value into a string, the rule of the same name answers an optional message, and
 * shown() flattens that to a plain string. No rule is decided here and no state is kept, so a
 * binding may call these in any order.
 */
#include "format/form_validators.h"

#include "format/validators.h"

namespace {

// A field's value as QML hands it over: undefined and null read as empty.
QString fieldText(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) return QString();
    return value.toString();
}

QString shown(const std::optional<QString> &message)
{
    // No message and an empty message come out alike, so QML needs to test only for empty text.
    return message.value_or(QString());
}

} // namespace

QString FormValidators::email(const QVariant &text) const
{
    return shown(Validators::email(fieldText(text)));
}

QString FormValidators::name(const QVariant &text) const
{
    return shown(Validators::name(fieldText(text)));
}

QString FormValidators::newPassword(const QVariant &text) const
{
    return shown(Validators::newPassword(fieldText(text)));
}

QString FormValidators::signInPassword(const QVariant &text) const
{
    return shown(Validators::signInPassword(fieldText(text)));
}

QString FormValidators::bio(const QVariant &text) const
{
    return shown(Validators::bio(fieldText(text)));
}

QString FormValidators::linkedin(const QVariant &text) const
{
    return shown(Validators::linkedin(fieldText(text)));
}

QString FormValidators::years(const QVariant &text) const
{
    return shown(Validators::years(fieldText(text)));
}

QString FormValidators::required(const QVariant &text, const QString &label) const
{
    return shown(Validators::required(fieldText(text), label));
}

QString FormValidators::requestNote(const QVariant &text) const
{
    return shown(Validators::requestNote(fieldText(text)));
}

QString FormValidators::rejectionReason(const QVariant &text) const
{
    return shown(Validators::rejectionReason(fieldText(text)));
}

QString FormValidators::domainName(const QVariant &text) const
{
    return shown(Validators::domainName(fieldText(text)));
}

QString FormValidators::orgName(const QVariant &text) const
{
    return shown(Validators::orgName(fieldText(text)));
}

QString FormValidators::orgSlug(const QVariant &text) const
{
    return shown(Validators::orgSlug(fieldText(text)));
}

QString FormValidators::optionalMax(const QVariant &text, int maximum) const
{
    return shown(Validators::optionalMax(fieldText(text), maximum));
}

QVariant FormValidators::normaliseLinkedin(const QVariant &text) const
{
    // The leading :: is needed: inside this method the bare name finds the member, which hides the
    // free function.
    const std::optional<QString> address = ::normaliseLinkedin(fieldText(text));
    // An invalid QVariant marks "no link", which keeps it distinct from an address that is an
    // empty text.
    return address ? QVariant(*address) : QVariant();
}
