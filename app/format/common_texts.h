// Who-is-this lines and the role and status pills' labels, icons and tones (QML: `CommonTexts`).
#pragma once

#include "enums.h"
#include "models_core.h"
#include "theme/app_palette.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

// One line that says who a person is. Without a role, a person with a non-empty job title
// (or, with no job title at all, a non-empty company) counts as a mentor, anyone else as a
// mentee. Mentors: "<job title> at <company>", or whichever of the two is there, else "".
// Admins: "Quorvane admin". Mentees: institution and province joined by ", ", else "Mentee".
QString roleLineOf(const PersonSummary &person, std::optional<UserRole> role = std::nullopt,
    const std::optional<QString> &province = std::nullopt);
// roleLineOf for a profile, with its role and province.
QString roleLine(const Profile &profile);

// What a status or role pill shows: a label, an icon name ("" for none) and the name of an
// AppPalette tone ("warning", "accent", ...).
struct PillLook
{
    QString label;
    QString iconName;
    QString toneName;
};

PillLook sessionStatusLook(SessionStatus status);
PillLook profileStatusLook(ProfileStatus status);
PillLook roleLook(UserRole role);

// The palette's tone of that name; the neutral tone for an unknown name.
TonePair paletteTone(const AppPalette &palette, const QString &toneName);
// The tone of a session status in the given palette.
TonePair sessionTone(const AppPalette &palette, SessionStatus status);

// The texts above for QML. Statuses and roles are passed by their declared names
// ("inProgress", "noShow", "mentor"); an unknown name gives empty texts.
class CommonTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit CommonTexts(QObject *parent = nullptr);

    // `person` is a map with the fields of a person summary (or a profile); `role` a role
    // name or nothing; `province` a text or nothing.
    Q_INVOKABLE QString roleLineOf(
        const QVariant &person, const QVariant &role = {}, const QVariant &province = {}) const;
    // `profile` is a map with a profile's fields (role, jobTitle, company, institution,
    // province, ...).
    Q_INVOKABLE QString roleLine(const QVariant &profile) const;

    // The tone of that name ("warning", "danger", ...; neutral for an unknown name) in the
    // given palette (pass Theme.palette so a binding follows theme changes) or, without one,
    // in the theme's palette of the moment.
    Q_INVOKABLE TonePair paletteTone(const QString &toneName, const QVariant &palette = {}) const;
    // A session status's tone, chosen as paletteTone() does.
    Q_INVOKABLE TonePair sessionTone(const QString &status, const QVariant &palette = {}) const;
    Q_INVOKABLE QString sessionToneName(const QString &status) const;
    // The tone of a status's icon badge among the others: in progress's solid brand made
    // tonal (the brand blue at a low opacity under the brand blue), every other status's tone.
    Q_INVOKABLE TonePair sessionBadgeTone(
        const QString &status, const QVariant &palette = {}) const;
    Q_INVOKABLE QString sessionStatusLabel(const QString &status) const;
    Q_INVOKABLE QString sessionStatusIcon(const QString &status) const;

    Q_INVOKABLE QString profileStatusLabel(const QString &status) const;
    Q_INVOKABLE QString profileStatusIcon(const QString &status) const;
    Q_INVOKABLE QString profileStatusToneName(const QString &status) const;

    Q_INVOKABLE QString roleLabel(const QString &role) const;
    Q_INVOKABLE QString roleIcon(const QString &role) const;
    Q_INVOKABLE QString roleToneName(const QString &role) const;
};
