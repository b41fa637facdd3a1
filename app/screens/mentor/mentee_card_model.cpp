/*
 * Hands mentee cards to QML field by field. A view learns the role numbers and names from
 * roleNames, then asks data for one role of one row and gets the stored value back. Nothing is
 * formatted or worked out here, so a card changes only when its row in the model does.
 */
#include "screens/mentor/mentee_card_model.h"

#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(MenteeCardModel);

QHash<int, QByteArray> MenteeCardModel::roleNames() const
{
    // A role missing here has no name in QML, even when data answers for its number.
    return { { MenteeIdRole, QByteArrayLiteral("menteeId") },
        { PersonRole, QByteArrayLiteral("person") }, { NameRole, QByteArrayLiteral("name") },
        { InstitutionRole, QByteArrayLiteral("institution") },
        { ReasonsRole, QByteArrayLiteral("reasons") },
        { WindowValueRole, QByteArrayLiteral("windowValue") },
        { WindowFractionRole, QByteArrayLiteral("windowFraction") },
        { GoalMetRole, QByteArrayLiteral("goalMet") },
        { CompletedRole, QByteArrayLiteral("completedText") },
        { AttendanceRole, QByteArrayLiteral("attendanceText") },
        { LastSessionRole, QByteArrayLiteral("lastSessionText") },
        { NextRole, QByteArrayLiteral("nextText") }, { NoteRole, QByteArrayLiteral("note") },
        { CohortIdRole, QByteArrayLiteral("cohortId") },
        { AccessibleLabelRole, QByteArrayLiteral("accessibleLabel") } };
}

QVariant MenteeCardModel::data(const QModelIndex &index, int role) const
{
    // The row is checked before the item is fetched, as a caller may hold an index from before the
    // rows shrank.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const MenteeCardItem &card = at(index.row());
    switch (role) {
    case MenteeIdRole:
        return card.menteeId;
    case PersonRole:
        // PersonItem is not a type QVariant holds by itself, so it needs fromValue; the other
        // fields convert directly.
        return QVariant::fromValue(card.person);
    case NameRole:
        return card.name;
    case InstitutionRole:
        return card.institution;
    case ReasonsRole:
        return card.reasons;
    case WindowValueRole:
        return card.windowValue;
    case WindowFractionRole:
        return card.windowFraction;
    case GoalMetRole:
        return card.goalMet;
    case CompletedRole:
        return card.completedText;
    case AttendanceRole:
        return card.attendanceText;
    case LastSessionRole:
        return card.lastSessionText;
    case NextRole:
        return card.nextText;
    case NoteRole:
        return card.note;
    case CohortIdRole:
        return card.cohortId;
    case AccessibleLabelRole:
        return card.accessibleLabel;
    default:
        return {};
    }
}
