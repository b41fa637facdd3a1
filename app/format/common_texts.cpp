// Who-is-this lines and the labels, icons and tones of the role and status pills.
#include "format/common_texts.h"

#include "theme/theme.h"

#include <QQmlEngine>
#include <QStringList>
#include <QVariantMap>

namespace {

// None and an empty text count alike; once this is true the optional can be dereferenced.
bool filled(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

template<typename E> std::optional<E> enumByName(const QString &name)
{
    // The match is exact, case included. The name is passed with its length, so it need not end in
    // a null character.
    for (const auto &entry : EnumTable<E>::entries)
        if (name == QLatin1String(entry.name.data(), qsizetype(entry.name.size())))
            return entry.value;
    return std::nullopt;
}

// A map value as an optional text: absent, null and undefined all mean none.
std::optional<QString> optionalText(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    if (!value.isValid() || value.isNull()) return std::nullopt;
    return value.toString();
}

// The same rule for a value given on its own. An empty text stays a present value, a difference
// roleLineOf relies on for job titles.
std::optional<QString> optionalText(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) return std::nullopt;
    return value.toString();
}

// A missing id or name becomes an empty text, while the other fields stay none. An empty map
// therefore gives a person with nothing filled in.
PersonSummary personFromMap(const QVariantMap &map)
{
    PersonSummary person;
    person.id = map.value(QStringLiteral("id")).toString();
    person.name = map.value(QStringLiteral("name")).toString();
    person.photoUrl = optionalText(map, QStringLiteral("photoUrl"));
    person.jobTitle = optionalText(map, QStringLiteral("jobTitle"));
    person.company = optionalText(map, QStringLiteral("company"));
    person.institution = optionalText(map, QStringLiteral("institution"));
    return person;
}

// The answer for unknown names: no label, no icon and no tone name, which paletteTone turns into
// neutral.
const PillLook kNoLook {};

} // namespace

// Describes a person in one line, working the role out from the filled fields when none is given.
// A mentor with the title "Data engineer" and the company "Karoo Labs" reads "Data engineer at
// Karoo Labs"; a mentee shows institution and province, whichever are filled.
QString roleLineOf(const PersonSummary &person, std::optional<UserRole> role,
    const std::optional<QString> &province)
{
    if (!role) {
        // A job title that is there but empty decides on its own: the company is not asked.
        const bool mentor = person.jobTitle ? !person.jobTitle->isEmpty() : filled(person.company);
        // This choice never gives admin; that line needs the role to be passed in.
        role = mentor ? UserRole::mentor : UserRole::mentee;
    }
    switch (*role) {
    case UserRole::mentor: {
        const bool hasTitle = filled(person.jobTitle);
        const bool hasCompany = filled(person.company);
        if (hasTitle && hasCompany)
            return *person.jobTitle + QStringLiteral(" at ") + *person.company;
        if (hasTitle) return *person.jobTitle;
        if (hasCompany) return *person.company;
        // Only a role passed in leads here, as the choice above takes mentor just for a filled
        // title or company. A mentee without details reads "Mentee" instead of nothing.
        return QString();
    }
    case UserRole::admin:
        return QStringLiteral("Quorvane admin");
    case UserRole::mentee:
        // Mentees are handled after the switch.
        break;
    }
    QStringList parts;
    if (filled(person.institution)) parts.append(*person.institution);
    if (filled(province)) parts.append(*province);
    return parts.isEmpty() ? QStringLiteral("Mentee") : parts.join(QStringLiteral(", "));
}

QString roleLine(const Profile &profile)
{
    // The profile knows its role, so nothing is worked out from the fields.
    return roleLineOf(PersonSummary::fromProfile(profile), profile.role, profile.province);
}

// The third text names a tone for paletteTone instead of holding a colour, so one look serves
// every palette.
PillLook sessionStatusLook(SessionStatus status)
{
    switch (status) {
    case SessionStatus::pending:
        return { QStringLiteral("Pending"), QStringLiteral("hourglass_top"),
            QStringLiteral("warning") };
    case SessionStatus::confirmed:
        return { QStringLiteral("Confirmed"), QStringLiteral("event_available"),
            QStringLiteral("accent") };
    case SessionStatus::inProgress:
        return { QStringLiteral("In progress"), QStringLiteral("videocam"),
            QStringLiteral("brand") };
    case SessionStatus::completed:
        return { QStringLiteral("Completed"), QStringLiteral("task_alt"),
            QStringLiteral("success") };
    case SessionStatus::cancelled:
        return { QStringLiteral("Cancelled"), QStringLiteral("event_busy"),
            QStringLiteral("neutral") };
    case SessionStatus::noShow:
        return { QStringLiteral("No-show"), QStringLiteral("person_off"),
            QStringLiteral("danger") };
    }
    // For values outside the enum only; leaving out a default lets a compiler report a status
    // without a look.
    return kNoLook;
}

// Verified and active share a tone and differ by label and icon.
PillLook profileStatusLook(ProfileStatus status)
{
    switch (status) {
    case ProfileStatus::pending:
        return { QStringLiteral("Pending review"), QStringLiteral("hourglass_top"),
            QStringLiteral("warning") };
    case ProfileStatus::verified:
        return { QStringLiteral("Verified"), QStringLiteral("verified"),
            QStringLiteral("success") };
    case ProfileStatus::active:
        return { QStringLiteral("Active"), QStringLiteral("check_circle"),
            QStringLiteral("success") };
    case ProfileStatus::suspended:
        return { QStringLiteral("Suspended"), QStringLiteral("block"), QStringLiteral("danger") };
    }
    return kNoLook;
}

PillLook roleLook(UserRole role)
{
    switch (role) {
    case UserRole::mentor:
        return { QStringLiteral("Mentor"), QString(), QStringLiteral("neutral") };
    case UserRole::mentee:
        return { QStringLiteral("Mentee"), QString(), QStringLiteral("neutral") };
    case UserRole::admin:
        return { QStringLiteral("Admin"), QString(), QStringLiteral("neutral") };
    }
    return kNoLook;
}

// Neutral has no line of its own: it shares the fallback with empty and unknown names, so a
// misspelt tone shows as neutral without a warning.
TonePair paletteTone(const AppPalette &palette, const QString &toneName)
{
    if (toneName == QLatin1String("accent")) return palette.accent;
    if (toneName == QLatin1String("brand")) return palette.brand;
    if (toneName == QLatin1String("violet")) return palette.violet;
    if (toneName == QLatin1String("sky")) return palette.sky;
    if (toneName == QLatin1String("info")) return palette.info;
    if (toneName == QLatin1String("success")) return palette.success;
    if (toneName == QLatin1String("warning")) return palette.warning;
    if (toneName == QLatin1String("danger")) return palette.danger;
    return palette.neutral;
}

TonePair sessionTone(const AppPalette &palette, SessionStatus status)
{
    // Goes by way of the tone's name: confirmed gives "accent", which gives palette.accent.
    return paletteTone(palette, sessionStatusLook(status).toneName);
}

namespace {

// An unknown status gives the empty look without a warning, so the label, icon and tone name
// methods built on this return empty texts.
PillLook sessionLookOf(const QString &status)
{
    const auto value = enumByName<SessionStatus>(status);
    return value ? sessionStatusLook(*value) : kNoLook;
}

PillLook profileLookOf(const QString &status)
{
    const auto value = enumByName<ProfileStatus>(status);
    return value ? profileStatusLook(*value) : kNoLook;
}

PillLook roleLookOf(const QString &role)
{
    const auto value = enumByName<UserRole>(role);
    return value ? roleLook(*value) : kNoLook;
}

} // namespace

CommonTexts::CommonTexts(QObject *parent)
    : QObject(parent)
{
}

QString CommonTexts::roleLineOf(
    const QVariant &person, const QVariant &role, const QVariant &province) const
{
    // No role and an unknown role name both end as none, and the role is then worked out from the
    // person's fields.
    const auto roleName = optionalText(role);
    return ::roleLineOf(personFromMap(person.toMap()),
        roleName ? enumByName<UserRole>(*roleName) : std::nullopt, optionalText(province));
}

QString CommonTexts::roleLine(const QVariant &profile) const
{
    const QVariantMap map = profile.toMap();
    const auto roleName = optionalText(map, QStringLiteral("role"));
    // A profile always has a role; a map without a known one reads as a mentee's.
    const UserRole role
        = (roleName ? enumByName<UserRole>(*roleName) : std::nullopt).value_or(UserRole::mentee);
    // With the role settled, the fields no longer decide it: a map with only the job title "Data
    // engineer" reads "Mentee" here, but "Data engineer" through roleLineOf.
    return ::roleLineOf(personFromMap(map), role, optionalText(map, QStringLiteral("province")));
}

TonePair CommonTexts::paletteTone(const QString &toneName, const QVariant &palette) const
{
    // A palette passed in comes first. It also makes a QML binding depend on the palette, whereas
    // the theme read from C++ below is not tracked by the binding.
    if (palette.canConvert<AppPalette>())
        return ::paletteTone(palette.value<AppPalette>(), toneName);
    // Without a palette: the one of this engine's theme, as it is now.
    if (QQmlEngine *engine = qmlEngine(this)) {
        const int themeType = qmlTypeId("Tandrel", 1, 0, "Theme");
        if (const auto *theme = engine->singletonInstance<Theme *>(themeType))
            return ::paletteTone(theme->palette(), toneName);
    }
    // The last resort, when this object belongs to no QML engine or the engine gives no theme.
    return ::paletteTone(AppPalette::light(), toneName);
}

TonePair CommonTexts::sessionTone(const QString &status, const QVariant &palette) const
{
    // Calls the member paletteTone, not the free function, so the theme's palette is used when
    // none is given. An unknown status has an empty tone name and comes out neutral.
    return paletteTone(sessionToneName(status), palette);
}

TonePair CommonTexts::sessionBadgeTone(const QString &status, const QVariant &palette) const
{
    const TonePair tone = sessionTone(status, palette);
    // Only the brand tone, which sessions in progress have, is changed for a badge.
    if (sessionToneName(status) != QLatin1String("brand")) return tone;
    // A copy, because the background is needed twice: at alpha 0.16 as the first colour of the new
    // pair and at its own strength as the second. The brand pair's other colour is not used.
    QColor tint = tone.background;
    tint.setAlphaF(0.16);
    return { tint, tone.background };
}

QString CommonTexts::sessionToneName(const QString &status) const
{
    return sessionLookOf(status).toneName;
}

QString CommonTexts::sessionStatusLabel(const QString &status) const
{
    return sessionLookOf(status).label;
}

QString CommonTexts::sessionStatusIcon(const QString &status) const
{
    return sessionLookOf(status).iconName;
}

QString CommonTexts::profileStatusLabel(const QString &status) const
{
    return profileLookOf(status).label;
}

QString CommonTexts::profileStatusIcon(const QString &status) const
{
    return profileLookOf(status).iconName;
}

QString CommonTexts::profileStatusToneName(const QString &status) const
{
    return profileLookOf(status).toneName;
}

QString CommonTexts::roleLabel(const QString &role) const
{
    return roleLookOf(role).label;
}

QString CommonTexts::roleIcon(const QString &role) const
{
    // Empty for known roles too, since roleLook gives them no icon.
    return roleLookOf(role).iconName;
}

QString CommonTexts::roleToneName(const QString &role) const
{
    return roleLookOf(role).toneName;
}
