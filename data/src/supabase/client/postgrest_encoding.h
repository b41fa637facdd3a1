// How filter values and query strings are written for the hosted REST interface. The server
// reads "+" in a query as a blank, so every key and value is percent-encoded here, "+"
// included; values inside in.(…) and or=(…) lists are double-quoted.
#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace postgrest {

// Every byte of the UTF-8 text outside A-Z a-z 0-9 - . _ ~ as %XX.
QByteArray percentEncode(const QString &text);

// key=value pairs, each side percent-encoded, joined by "&", in the given order.
QByteArray encodeQuery(const QList<std::pair<QString, QString>> &parameters);

// The value in double quotes with `"` and `\` escaped by a backslash, so that the reserved
// characters , . : * ( ) inside it are taken literally.
QString quoted(const QString &value);

// A filter value as text: a string as it is, true/false, null, a whole number without a
// fraction, any other number with full precision. A list or an object is a programming
// error (std::invalid_argument).
QString valueText(const QJsonValue &value);

// The total after "/" in a Content-Range header ("0-11/57", "*/0"); none for "*" (no
// count) or a header that does not have this shape.
std::optional<qint64> contentRangeTotal(const QByteArray &header);

} // namespace postgrest
