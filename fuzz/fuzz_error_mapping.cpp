// Feeds arbitrary error replies to the error mapping: each must become a failure with a text.
#include "error_mapping.h"
#include "failures.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cstdint>
#include <cstdlib>

namespace {

// The parts are separated by 0x1F: message, code, details, hint. A part the input does not
// reach is absent. The details part's first byte says its kind: 'n' null, 's' text, 'b' a
// boolean, 'd' a number, 'j' a JSON document (text when it does not parse); else absent.
QJsonValue detailsFrom(const QByteArray &part)
{
    if (part.isEmpty()) return QJsonValue(QJsonValue::Undefined);
    const QByteArray rest = part.mid(1);
    switch (part.at(0)) {
    case 'n':
        return QJsonValue(QJsonValue::Null);
    case 's':
        return QJsonValue(QString::fromUtf8(rest));
    case 'b':
        return QJsonValue(!rest.isEmpty());
    case 'd':
        return QJsonValue(rest.toDouble());
    case 'j': {
        const QJsonDocument document = QJsonDocument::fromJson(rest);
        if (document.isObject()) return document.object();
        if (document.isArray()) return document.array();
        return QJsonValue(QString::fromUtf8(rest));
    }
    default:
        return QJsonValue(QJsonValue::Undefined);
    }
}

std::optional<QString> optionalPart(const QByteArrayList &parts, qsizetype index)
{
    if (index >= parts.size()) return std::nullopt;
    return QString::fromUtf8(parts.at(index));
}

void requireFailure(std::exception_ptr error)
{
    if (!error) std::abort();
    try {
        std::rethrow_exception(error);
    } catch (const Failure &failure) {
        if (failure.message().isEmpty()) std::abort();
    } catch (...) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArrayList parts = input.split('\x1f');
    const QString message = QString::fromUtf8(parts.value(0));
    const QJsonValue details = detailsFrom(parts.value(2));

    requireFailure(
        mapDatabaseError(message, optionalPart(parts, 1), details, optionalPart(parts, 3)));
    // The two readers it builds on must agree with it and never fail either.
    const std::optional<QString> text = databaseErrorText(message);
    if (text && text->isEmpty()) std::abort();
    if (const auto code = databaseErrorCode(optionalPart(parts, 3), message))
        requireFailure(exceptionForCode(*code, text));
    return 0;
}
