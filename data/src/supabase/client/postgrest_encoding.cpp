/*
 * Turns filter values and parameters into the text of a REST query, and reads the row total back
 * from a reply header. A value passes through valueText, then quoted if it sits inside a list, and
 * last through percentEncode. That order matters, since the quotes and backslashes must themselves
 * be percent-encoded.
 */
#include "supabase/client/postgrest_encoding.h"

#include <QUrl>
#include <cmath>
#include <stdexcept>

namespace postgrest {

QByteArray percentEncode(const QString &text)
{
    // QUrl::toPercentEncoding leaves only the unreserved characters alone; "+", "*", ",",
    // "(", ")", ":" and "!" are all escaped.
    return QUrl::toPercentEncoding(text);
}

QByteArray encodeQuery(const QList<std::pair<QString, QString>> &parameters)
{
    QByteArray query;
    for (const auto &[key, value] : parameters) {
        if (!query.isEmpty()) query += '&';
        query += percentEncode(key) + '=' + percentEncode(value);
    }
    return query;
}

QString quoted(const QString &value)
{
    QString result;
    result.reserve(value.size() + 2);
    result += QLatin1Char('"');
    for (const QChar c : value) {
        // The backslash is escaped as well as the quote, or a value ending in one would swallow
        // the closing quote: a"b becomes "a\"b".
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) result += QLatin1Char('\\');
        result += c;
    }
    result += QLatin1Char('"');
    return result;
}

QString valueText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // The bound lies just under 2^53, so whole numbers below it are exact in a double and fit
        // the cast. Infinity and NaN fail this test.
        if (std::trunc(number) == number && std::abs(number) < 9.0e15)
            return QString::number(static_cast<qint64>(number));
        return QString::number(number, 'g', 17);
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QStringLiteral("null");
    case QJsonValue::Array:
    case QJsonValue::Object:
        break;
    }
    // Lists and objects are not filter values; a caller that passes one has a bug.
    throw std::invalid_argument("a list or an object is not a REST filter value");
}

std::optional<qint64> contentRangeTotal(const QByteArray &header)
{
    const qsizetype slash = header.lastIndexOf('/');
    if (slash < 0) return std::nullopt;
    const QByteArray total = header.mid(slash + 1).trimmed();
    bool ok = false;
    // A "*" after the slash does not parse as a number and so gives no total.
    const qint64 value = total.toLongLong(&ok);
    if (!ok || value < 0) return std::nullopt;
    return value;
}

} // namespace postgrest
