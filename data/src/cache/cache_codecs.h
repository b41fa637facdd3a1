// The payloads the offline cache saves for each kind of record, and their readers. Encoders
// write the keys in a fixed order; decoders are strict and throw FormatError (none of the
// contract's failures) on a missing key, a value of the wrong kind or an unreadable time.
#pragma once

#include "instant.h"
#include "models_availability.h"
#include "models_core.h"
#include "models_programme.h"
#include "ordered_json.h"
#include "page.h"

#include <QJsonValue>
#include <QList>
#include <optional>

// Record "me": the profile's row form followed by "email", which the row form lacks.
OrderedJsonObject encodeProfile(const Profile &profile);
Profile decodeProfile(const QJsonValue &data);

OrderedJsonObject encodeDomains(const QList<Domain> &domains);
QList<Domain> decodeDomains(const QJsonValue &data);

OrderedJsonObject encodeMentorPage(const Page<MentorSummary> &page);
Page<MentorSummary> decodeMentorPage(const QJsonValue &data);

OrderedJsonObject encodeMentorSummary(const MentorSummary &summary);
MentorSummary decodeMentorSummary(const QJsonValue &data);

OrderedJsonObject encodeMentorDetail(const MentorDetail &detail);
MentorDetail decodeMentorDetail(const QJsonValue &data);

// The asked range is written for reference only; decoding reads the slots alone.
OrderedJsonObject encodeOpenSlots(const QList<OpenSlot> &slots, Instant from, Instant to);
QList<OpenSlot> decodeOpenSlots(const QJsonValue &data);

// A missing or null unread count reads as 0.
OrderedJsonObject encodeSessionView(const SessionView &view);
SessionView decodeSessionView(const QJsonValue &data);

OrderedJsonObject encodeSessionViews(const QList<SessionView> &views);
QList<SessionView> decodeSessionViews(const QJsonValue &data);

OrderedJsonObject encodeMessages(const QList<Message> &messages);
QList<Message> decodeMessages(const QJsonValue &data);

// {"log": null} keeps the answer that a session has no record yet.
OrderedJsonObject encodeSessionLog(const std::optional<SessionLog> &log);
std::optional<SessionLog> decodeSessionLog(const QJsonValue &data);

OrderedJsonObject encodeCohortOutcomes(const QList<CohortOutcome> &outcomes);
QList<CohortOutcome> decodeCohortOutcomes(const QJsonValue &data);
