/*
 * Serves the session rows of the evidence page to QML. Each row arrives with its texts already
 * built, so data() only picks the field for a role, and roleNames() ties that role to the name a
 * delegate uses.
 */
#include "screens/shared/evidence_session_model.h"

#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(EvidenceSessionModel);

QHash<int, QByteArray> EvidenceSessionModel::roleNames() const
{
    // These names are what QML delegates bind to, so renaming one breaks its bindings without a
    // C++ compile error.
    return { { DateRole, QByteArrayLiteral("dateText") },
        { RangeRole, QByteArrayLiteral("rangeText") }, { StatusRole, QByteArrayLiteral("status") },
        { WithRole, QByteArrayLiteral("withLine") },
        { HasRecordRole, QByteArrayLiteral("hasRecord") },
        { NoRecordRole, QByteArrayLiteral("noRecordText") },
        { OutcomeTitlesRole, QByteArrayLiteral("outcomeTitles") },
        { SummaryRole, QByteArrayLiteral("summary") },
        { SignedRole, QByteArrayLiteral("signedLine") },
        { ConfirmedRole, QByteArrayLiteral("confirmed") },
        { ConfirmLineRole, QByteArrayLiteral("confirmLine") } };
}

QVariant EvidenceSessionModel::data(const QModelIndex &index, int role) const
{
    // Stops a stale index, such as one past the end after the list has shrunk, from reaching at().
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const EvidenceSessionItem &item = at(index.row());
    switch (role) {
    case DateRole:
        return item.dateText;
    case RangeRole:
        return item.rangeText;
    case StatusRole:
        return item.status;
    case WithRole:
        return item.withLine;
    case HasRecordRole:
        return item.hasRecord;
    case NoRecordRole:
        return item.noRecordText;
    case OutcomeTitlesRole:
        return item.outcomeTitles;
    case SummaryRole:
        return item.summary;
    case SignedRole:
        return item.signedLine;
    case ConfirmedRole:
        return item.confirmed;
    case ConfirmLineRole:
        return item.confirmLine;
    // A role without a case gives an empty QVariant, so every entry in roleNames() needs its own
    // case here.
    default:
        return {};
    }
}
