// Feeds arbitrary JSON to every record reader: each must either read or throw FormatError.
#include "failures.h"
#include "models_availability.h"
#include "models_core.h"
#include "models_evidence.h"
#include "models_programme.h"
#include "models_reports.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Runs one reader on one object and drops what it returns. FormatError is the one accepted
// refusal: any other exception passes through here and out of the fuzz entry point, which ends the
// run as a crash.
template<typename Reader> void tryRead(Reader reader, const QJsonObject &object)
{
    try {
        reader(object);
    } catch (const FormatError &) {
    }
}

// Each reader gets its own tryRead call, so one that refuses the object does not keep the later
// ones from seeing it. A new record type is fuzzed only once it has a line here.
void readAll(const QJsonObject &o)
{
    // Where a chain goes on to toRow or toJson, the record just read is also written out, so odd
    // values the reader let through reach the writer too. A FormatError from that step is accepted
    // as well.
    tryRead([](const QJsonObject &r) { Profile::fromRow(r).toRow().toJson(); }, o);
    tryRead([](const QJsonObject &r) { PersonSummary::fromRow(r).toRow(); }, o);
    tryRead([](const QJsonObject &r) { Session::fromRow(r).toRow().toJson(); }, o);
    tryRead([](const QJsonObject &r) { Message::fromRow(r); }, o);
    tryRead([](const QJsonObject &r) { ChatPreview::fromRow(r).toRow(); }, o);
    tryRead([](const QJsonObject &r) { Feedback::fromRow(r).toRow(); }, o);
    tryRead([](const QJsonObject &r) { AppNotification::fromRow(r); }, o);
    tryRead([](const QJsonObject &r) { Domain::fromRow(r); }, o);
    tryRead([](const QJsonObject &r) { AvailabilitySlot::fromRow(r).toRow().toJson(); }, o);
    tryRead([](const QJsonObject &r) { AvailabilityOverride::fromRow(r).toRow().toJson(); }, o);
    tryRead([](const QJsonObject &r) { Organisation::fromRow(r); }, o);
    tryRead([](const QJsonObject &r) { OrgAdmin::fromRow(r); }, o);
    tryRead([](const QJsonObject &r) { OrgOverview::fromJson(r); }, o);
    tryRead([](const QJsonObject &r) { Cohort::fromRow(r); }, o);
    tryRead([](const QJsonObject &r) { CohortStats::fromJson(r); }, o);
    tryRead([](const QJsonObject &r) { CohortMember::fromRow(r); }, o);
    tryRead([](const QJsonObject &r) { CohortAssignment::fromRow(r); }, o);
    tryRead([](const QJsonObject &r) { CohortOutcome::fromRow(r).toRow().toJson(); }, o);
    tryRead([](const QJsonObject &r) { SessionLog::fromJson(r).toJson().toJson(); }, o);
    tryRead([](const QJsonObject &r) { LoggedOutcome::fromJson(r).toJson(); }, o);
    tryRead([](const QJsonObject &r) { AuditLogEntry::fromRow(r); }, o);
    tryRead([](const QJsonObject &r) { CsvImportResult::fromJson(r); }, o);
    tryRead([](const QJsonObject &r) { PlatformEngagement::fromJson(r); }, o);
    tryRead([](const QJsonObject &r) { MentorAnalytics::fromJson(r); }, o);
    tryRead([](const QJsonObject &r) { MenteeProgress::fromJson(r); }, o);
    tryRead([](const QJsonObject &r) { AtRiskMentee::fromJson(r).toJson().toJson(); }, o);
    tryRead([](const QJsonObject &r) { MenteeEvidence::fromJson(r).toJson().toJson(); }, o);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // fromRawData does not copy the bytes; that holds because they are parsed within this call.
    // Input that is not valid JSON gives a null document, which is neither object nor array, so no
    // reader runs.
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (document.isObject()) {
        readAll(document.object());
    } else if (document.isArray()) {
        // Only direct elements that are objects are read: [{}, 7, [{}]] leads to one readAll call,
        // and an empty array to none.
        for (const QJsonValue &element : document.array())
            if (element.isObject()) readAll(element.toObject());
    }
    return 0;
}
