/*
 * Reads a time of day from colon-separated text and writes it back with two-digit fields.
 */
#include "local_time.h"

#include "failures.h"

#include <QStringList>

namespace {

int decimalPiece(const QString &piece, const QString &text)
{
    bool ok = false;
    const QString trimmed = piece;
    // A decimal integer: an optional sign and digits only.
    int start = 0;
    if (!trimmed.isEmpty() && (trimmed[0] == QLatin1Char('-') || trimmed[0] == QLatin1Char('+')))
        start = 1;
    // An empty piece or a bare sign has no digits and is refused.
    bool digits = trimmed.size() > start;
    for (int i = start; i < trimmed.size() && digits; ++i)
        digits = trimmed[i] >= QLatin1Char('0') && trimmed[i] <= QLatin1Char('9');
    // ok stays false without digits, and toInt clears it when the number overflows an int, so one
    // test covers both.
    const int value = digits ? trimmed.toInt(&ok) : 0;
    if (!ok) throw FormatError(QStringLiteral("Not a time of day: \"%1\"").arg(text.left(32)));
    return value;
}

QString two(int value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

} // namespace

LocalTime LocalTime::parse(const QString &text)
{
    const QStringList pieces = text.split(QLatin1Char(':'));
    if (pieces.size() < 2)
        throw FormatError(QStringLiteral("Not a time of day: \"%1\"").arg(text.left(32)));
    // Later pieces are ignored, even unreadable ones: "08:30:59" gives 8 and 30.
    return LocalTime(decimalPiece(pieces[0], text), decimalPiece(pieces[1], text));
}

QString LocalTime::toDb() const
{
    // The seconds are fixed, since only hour and minute are kept.
    return two(m_hour) + QLatin1Char(':') + two(m_minute) + QStringLiteral(":00");
}

QString LocalTime::toString() const
{
    return two(m_hour) + QLatin1Char(':') + two(m_minute);
}
