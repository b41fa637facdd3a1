/*
 * Turns at-risk records into display texts on demand: data() picks the record by row and passes it
 * to the static text helpers, which hold the wording for absent values. Nothing is cached, so each
 * request formats the record as it then stands.
 */
#include "screens/admin/at_risk_model.h"

#include "format/record_dates.h"
#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(AtRiskModel);

QString AtRiskModel::reasonText(AtRiskReason reason)
{
    switch (reason) {
    case AtRiskReason::noSession:
        return QStringLiteral("No session in 14 days");
    case AtRiskReason::noConfirmedLog:
        return QStringLiteral("No confirmed log in 30 days");
    }
    // Reached only by a value outside the two listed reasons, which gets an empty text.
    return {};
}

QString AtRiskModel::lastSessionText(const AtRiskMentee &mentee)
{
    // The date is optional, so this test has to come before it is dereferenced below.
    if (!mentee.lastSessionAt) return QStringLiteral("No completed session yet");
    return QStringLiteral("Last session ") + Sast::recordDate(*mentee.lastSessionAt);
}

QString AtRiskModel::mentorText(const AtRiskMentee &mentee)
{
    if (!mentee.mentorName) return QStringLiteral("No mentor assigned");
    return QStringLiteral("Mentor ") + *mentee.mentorName;
}

QVariant AtRiskModel::data(const QModelIndex &index, int role) const
{
    // The row is checked against the current size, so an index kept from a longer list yields an
    // empty variant instead of reading past the end.
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const AtRiskMentee &mentee = m_rows.at(index.row());
    switch (role) {
    case MenteeIdRole:
        return mentee.id;
    case NameRole:
        return mentee.name;
    case InitialsRole:
        return initialsOf(mentee.name);
    case ReasonsRole: {
        // One text per reason, in the record's order: a mentee with both reasons gives a list of
        // two strings.
        QStringList texts;
        for (AtRiskReason reason : mentee.reasons)
            texts.append(reasonText(reason));
        return texts;
    }
    case LastSessionTextRole:
        return lastSessionText(mentee);
    case MentorTextRole:
        return mentorText(mentee);
    default:
        return {};
    }
}

QHash<int, QByteArray> AtRiskModel::roleNames() const
{
    // QML delegates bind to these names, so renaming one here breaks the bindings that use it.
    return { { MenteeIdRole, "menteeId" }, { NameRole, "name" }, { InitialsRole, "initials" },
        { ReasonsRole, "reasons" }, { LastSessionTextRole, "lastSessionText" },
        { MentorTextRole, "mentorText" } };
}
