// Row and reply mappers of the hosted backend.
#include "mappers.h"

#include <stdexcept>

// Not built yet: the mappers below are replaced by the real functions.
namespace mappers {
QJsonObject asRow(const QJsonValue &) { throw std::logic_error("not built yet"); }
QList<QJsonObject> asRows(const QJsonValue &) { throw std::logic_error("not built yet"); }
std::optional<double> decimal(const QJsonValue &) { throw std::logic_error("not built yet"); }
QString formatDate(const QDate &) { throw std::logic_error("not built yet"); }
QDate sastDateOf(const Instant &) { throw std::logic_error("not built yet"); }
Instant instantOfSast(const QDate &, const LocalTime &) { throw std::logic_error("not built yet"); }
ChatSummary ChatSummary::fromRow(const QJsonObject &) { throw std::logic_error("not built yet"); }
AdminStatsCounts AdminStatsCounts::fromJson(const QJsonValue &) { throw std::logic_error("not built yet"); }
bool sessionJsonHasFeedback(const QJsonObject &) { throw std::logic_error("not built yet"); }
SessionView sessionViewFromJson(const QJsonObject &, const std::optional<Feedback> &) { throw std::logic_error("not built yet"); }
QHash<QString, ChatSummary> chatSummariesFromJson(const QJsonValue &) { throw std::logic_error("not built yet"); }
SessionView withChatSummary(const SessionView &, const std::optional<ChatSummary> &) { throw std::logic_error("not built yet"); }
Profile profileFromPublicMentor(const QJsonObject &) { throw std::logic_error("not built yet"); }
QList<Domain> domainsFromPublicMentor(const QJsonObject &) { throw std::logic_error("not built yet"); }
MentorSummary mentorSummaryFromPublicMentor(const QJsonObject &, qint64) { throw std::logic_error("not built yet"); }
MentorReviews mentorReviewsFromJson(const QJsonValue &) { throw std::logic_error("not built yet"); }
OpenSlot openSlotFromCalendarRow(const QJsonObject &, const QString &) { throw std::logic_error("not built yet"); }
Message messageFromBroadcast(const QJsonObject &) { throw std::logic_error("not built yet"); }
CallToken callTokenFromJson(const QJsonValue &) { throw std::logic_error("not built yet"); }
QList<Domain> embeddedDomains(const QJsonObject &) { throw std::logic_error("not built yet"); }
Profile profileWithEmail(const QJsonObject &, const QString &) { throw std::logic_error("not built yet"); }
QHash<QString, QString> emailsFromAdminLookup(const QJsonValue &) { throw std::logic_error("not built yet"); }
} // namespace mappers
