#include "format/form_validators.h"

#include "format/validators.h"

namespace {

QString textOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) return QString();
    return value.toString();
}

QString shown(const std::optional<QString> &message)
{
    return message.value_or(QString());
}

} // namespace

QString FormValidators::email(const QVariant &text) const
{
    return shown(Validators::email(textOf(text)));
}

QString FormValidators::name(const QVariant &text) const
{
    return shown(Validators::name(textOf(text)));
}

QString FormValidators::newPassword(const QVariant &text) const
{
    return shown(Validators::newPassword(textOf(text)));
}

QString FormValidators::signInPassword(const QVariant &text) const
{
    return shown(Validators::signInPassword(textOf(text)));
}

QString FormValidators::bio(const QVariant &text) const
{
    return shown(Validators::bio(textOf(text)));
}

QString FormValidators::linkedin(const QVariant &text) const
{
    return shown(Validators::linkedin(textOf(text)));
}

QString FormValidators::years(const QVariant &text) const
{
    return shown(Validators::years(textOf(text)));
}

QString FormValidators::required(const QVariant &text, const QString &label) const
{
    return shown(Validators::required(textOf(text), label));
}

QString FormValidators::requestNote(const QVariant &text) const
{
    return shown(Validators::requestNote(textOf(text)));
}

QString FormValidators::rejectionReason(const QVariant &text) const
{
    return shown(Validators::rejectionReason(textOf(text)));
}

QString FormValidators::domainName(const QVariant &text) const
{
    return shown(Validators::domainName(textOf(text)));
}

QString FormValidators::orgName(const QVariant &text) const
{
    return shown(Validators::orgName(textOf(text)));
}

QString FormValidators::orgSlug(const QVariant &text) const
{
    return shown(Validators::orgSlug(textOf(text)));
}

QString FormValidators::optionalMax(const QVariant &text, int maximum) const
{
    return shown(Validators::optionalMax(textOf(text), maximum));
}

QVariant FormValidators::normaliseLinkedin(const QVariant &text) const
{
    const std::optional<QString> address = ::normaliseLinkedin(textOf(text));
    return address ? QVariant(*address) : QVariant();
}
