/*
 * Writes and reads the cache file's lines, each a single JSON object. Compact JSON escapes line
 * feeds inside texts, so a raw one can only end a line. Writers refuse a value that is too deep or
 * too long by throwing, whereas readers answer with false or the kind `unreadable`, which lets a
 * caller pass over a bad line and go on.
 */
#include "cache/cache_file_lines.h"

#include "cache/cache_store_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

namespace cachefile {

namespace {

// The writers below spell these two names out in their literals, so a change here must be made
// there too, or the readers refuse newly written lines.
const QString kStore = QStringLiteral("cache");
const QString kFormat = QStringLiteral("tandrel-cache");

// `depth` is the level of the value if it is an object or a list. Stops descending once the
// limit is passed, so a hostile depth cannot exhaust the stack.
bool withinDepth(const QJsonValue &value, int depth)
{
    // Only objects and lists count as levels: in {"a":[1]} the object is at 1, the list at 2, and
    // the number is never refused.
    if ((value.isObject() || value.isArray()) && depth > maxValueDepth) return false;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            if (!withinDepth(it.value(), depth + 1)) return false;
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (const QJsonValue &item : array)
            if (!withinDepth(item, depth + 1)) return false;
    }
    return true;
}

// The key as a JSON string literal, escaped exactly as QJsonDocument escapes it (lone
// surrogates become \uXXXX and read back unchanged).
QByteArray jsonString(const QString &text)
{
    // The key is wrapped in a one-element list, whose brackets are then cut off: ["a"] has 5
    // bytes, of which the middle 3 are kept.
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QJsonDocument parse(QByteArrayView line)
{
    QJsonParseError error;
    // The bytes are not copied, so they must outlive the parse. The error is not looked at because
    // a failed parse gives a document that is not an object, which both callers check.
    return QJsonDocument::fromJson(QByteArray::fromRawData(line.data(), line.size()), &error);
}

} // namespace

QByteArray headerLine()
{
    return QByteArrayLiteral("{\"format\":\"tandrel-cache\",\"version\":1}\n");
}

bool isHeader(QByteArrayView line)
{
    if (line.size() > maxLineBytes) return false;
    const QJsonDocument document = parse(line);
    if (!document.isObject()) return false;
    const QJsonObject header = document.object();
    const QJsonValue version = header.value(QLatin1String("version"));
    return header.value(QLatin1String("format")) == QJsonValue(kFormat) && version.isDouble()
        && version.toDouble() == 1.0;
}

QByteArray valueLine(const QString &key, const QJsonObject &value)
{
    if (!withinDepth(value, 1))
        throw CacheStoreError(QStringLiteral("The value is nested too deeply to be cached."));
    const QByteArray json = QJsonDocument(value).toJson(QJsonDocument::Compact);
    QByteArray line;
    const QByteArray quotedKey = jsonString(key);
    // The fixed text around key and value takes 34 bytes, so 40 spare ones avoid a second
    // allocation.
    line.reserve(quotedKey.size() + json.size() + 40);
    line += "{\"key\":";
    line += quotedKey;
    line += ",\"store\":\"cache\",\"value\":";
    line += json;
    line += "}\n";
    // The line feed is left out of the count, as in the readers, so a line of exactly maxLineBytes
    // is accepted by both.
    if (line.size() - 1 > maxLineBytes)
        throw CacheStoreError(QStringLiteral("The value is too large to be cached."));
    return line;
}

QByteArray deletionLine(const QString &key)
{
    QByteArray line = "{\"key\":";
    line += jsonString(key);
    line += ",\"deleted\":true,\"store\":\"cache\"}\n";
    return line;
}

RecordLine readRecordLine(QByteArrayView line, bool withValue)
{
    RecordLine record;
    if (line.size() > maxLineBytes) return record;
    const QJsonDocument document = parse(line);
    if (!document.isObject()) return record;
    const QJsonObject object = document.object();
    const QJsonValue key = object.value(QLatin1String("key"));
    const QJsonValue store = object.value(QLatin1String("store"));
    if (!key.isString() || !store.isString() || store.toString() != kStore) return record;
    const QJsonValue deleted = object.value(QLatin1String("deleted"));
    // A "deleted" key decides the kind by its presence: true makes a deletion, and anything else,
    // even false beside a good value, makes the line unreadable.
    if (!deleted.isUndefined()) {
        if (deleted != QJsonValue(true)) return record;
        record.kind = RecordLine::Kind::deletion;
    } else {
        const QJsonValue value = object.value(QLatin1String("value"));
        if (!value.isObject()) return record;
        record.kind = RecordLine::Kind::value;
        if (withValue) record.value = value.toObject();
    }
    // Reached only by readable lines, so an unreadable record has an empty key.
    record.key = key.toString();
    return record;
}

} // namespace cachefile
