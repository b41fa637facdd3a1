// The free texts of the demo data set: people, places, notes, chats, comments and messages.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace fixture_text {

// The operating organisation that runs the programme, and where it is.
QString operatorName();
QString operatorMailDomain();
QString homeProvince();
// The professional network's host used in the mentors' profile links.
QString linkedinHost();

// Shared mail domains of people who have no employer or university address on file.
QString mentorMailDomain();
QString studentMailDomain();
QString publicMailDomain();

QString adminName();

struct MentorText
{
    QString name;
    QString company;
    QString bio;
};
// The 24 active mentors by position; the first is the demo mentor.
const QList<MentorText> &mentors();
// The demo mentor's own address at the employer's mail domain.
QString demoMentorEmail();

// The three pending mentor applicants, in the order they are listed.
const QList<MentorText> &applicants();

struct RejectedText
{
    QString name;
    QString bio;
    QString reason;
};
const RejectedText &rejectedApplicant();

struct Institution
{
    QString name;
    QString studentMailDomain;
};
// Institutions 1 to 4 at indexes 0 to 3; the first is the demo mentee's university.
const QList<Institution> &institutions();

QString demoMenteeName();
QString demoMenteeBio();
QString demoMenteeEmail();
// The 24 further mentees by position 1 to 24 (index 0 is position 1).
const QStringList &menteeNames();
// The two newly registered mentees without an institution.
const QStringList &unplacedMenteeNames();
QString unconsentedMenteeName();

struct OrganisationText
{
    QString name;
    QString slug;
    QString contactEmail;
};
const OrganisationText &organisation();
QString finalYearCohortDescription();
QString firstYearCohortDescription();

// Request notes in the mentee's voice.
const QStringList &stockNotes();
// A note written for one demo session, by its id number; empty when it has none of its own.
QString sessionNote(int idNumber);

// The mentor's reason for declining session 7 (two sentences).
QString travelDeclineReason();
// The first sentence of it, as the decline notification quotes it.
QString travelDeclineFirstSentence();
QString otherTimeDeclineReason();

// The six mentee comments on the demo mentor's past sessions, oldest session last.
const QStringList &demoMentorComments();
QString earlyFeedbackComment(const QString &mentorFirstName);
// Five entries; an empty entry stands for a rating without a comment.
const QStringList &backgroundComments();

// Chat lines in the order sent; who sends each line is fixed by the generator.
const QStringList &joinSoonChat();
QStringList tomorrowChat(const QString &menteeFirstName);
const QStringList &cvReviewChat();
const QStringList &appDemoChat();
const QStringList &cvThanksChat();

QString confirmedJoinFromDashboard(const QString &mentorName);
QString confirmedForTomorrow(const QString &mentorName);
QString declinedWithReason(const QString &mentorName, const QString &firstSentence);
QString confirmedCvReview(const QString &mentorName);
QString mentorCancelled(const QString &mentorName);
QString requestToReview(const QString &menteeName);
QString requested(const QString &menteeName);
QString menteeCancelled(const QString &menteeName);

const QStringList &sessionLogSummaries();

} // namespace fixture_text
