// The QML singleton `Format`: the date, text and link helpers as QML calls them.
#pragma once

#include "clock.h"
#include "instant.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

// Instants may be given as a Date or as an ISO-8601 text; anything else (undefined, null, an
// unreadable text) gives an empty text, so a binding never shows a wrong date.
class Format : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString csvSaverNote READ csvSaverNote CONSTANT)
    Q_PROPERTY(QString meetingNote READ meetingNote CONSTANT)

public:
    // Without a clock, the clock of the run's AppScope (or the system clock before one exists).
    explicit Format(const Clock *clock = nullptr, QObject *parent = nullptr);

    Q_INVOKABLE QString time(const QVariant &instant) const;
    Q_INVOKABLE QString date(const QVariant &instant) const;
    Q_INVOKABLE QString dateLong(const QVariant &instant) const;
    Q_INVOKABLE QString dateWithYear(const QVariant &instant) const;
    Q_INVOKABLE QString dateTime(const QVariant &instant) const;
    Q_INVOKABLE QString range(const QVariant &start, const QVariant &end) const;
    // A calendar date given as "YYYY-MM-DD" (or a date value), shown as it stands.
    Q_INVOKABLE QString calendarDate(const QVariant &date) const;
    Q_INVOKABLE QString dayLabel(const QVariant &instant) const;
    Q_INVOKABLE QString ago(const QVariant &instant) const;
    Q_INVOKABLE QString until(const QVariant &instant) const;

    Q_INVOKABLE QString sastDate(const QVariant &instant) const;
    Q_INVOKABLE QString sastStamp(const QVariant &instant) const;
    Q_INVOKABLE QString sastRange(const QVariant &start, const QVariant &end) const;

    // pluralForm left out (undefined) means the noun with "s".
    Q_INVOKABLE QString plural(
        qint64 count, const QString &noun, const QVariant &pluralForm = QVariant()) const;
    Q_INVOKABLE QString auditActionLabel(const QString &actionCode) const;
    // The address as a url, or null when it may not be opened.
    Q_INVOKABLE QVariant safeWebLink(const QVariant &text) const;

    Q_INVOKABLE QString greeting(const QString &firstName) const;
    Q_INVOKABLE QString hoursText(qint64 minutes) const;
    // percent: a whole number, or null/undefined for none.
    Q_INVOKABLE QString rateText(const QVariant &percent) const;
    Q_INVOKABLE QString agoText(const QVariant &instant, const QString &fallback) const;
    // average: a number, or null/undefined for none.
    Q_INVOKABLE QString ratingAverage(const QVariant &average, qint64 count) const;
    Q_INVOKABLE QString ratingDescription(const QVariant &average, qint64 count) const;

    QString csvSaverNote() const;
    QString meetingNote() const;

    // A Date (QDateTime) or an ISO-8601 text as an instant.
    static std::optional<Instant> instantOf(const QVariant &value);

private:
    const Clock &clock() const;

    const Clock *m_clock;
};
