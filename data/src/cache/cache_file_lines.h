// The lines of the cache file: the header, a record's value and a record's deletion.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QString>

namespace cachefile {

// Longest line written or read back. A longer line in a file is dropped as damaged without
// being held in memory; a value that would need one is refused.
inline constexpr qsizetype maxLineBytes = 32 * 1024 * 1024;
// Deepest value accepted (the value object itself counts as one level). Its line wraps it in
// one more object, which keeps every line within the 1024 levels QJsonDocument will parse.
inline constexpr int maxValueDepth = 1023;

// {"format":"tandrel-cache","version":1} and its line feed.
QByteArray headerLine();
bool isHeader(QByteArrayView line);

// {"key":…,"store":"cache","value":…} and its line feed. Throws CacheStoreError for a value
// nested deeper than maxValueDepth or a line longer than maxLineBytes.
QByteArray valueLine(const QString &key, const QJsonObject &value);
// {"key":…,"deleted":true,"store":"cache"} and its line feed.
QByteArray deletionLine(const QString &key);

// One record line as read back (without its line feed).
struct RecordLine
{
    enum class Kind { unreadable, value, deletion };
    Kind kind = Kind::unreadable;
    QString key;
    QJsonObject value;
};
// Without `withValue` only the kind and key are filled in (enough to index the file).
RecordLine readRecordLine(QByteArrayView line, bool withValue = true);

} // namespace cachefile
