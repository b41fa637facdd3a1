/*
 * Serves a session list's rows with both people, a time text, the status and a label added. Names
 * and values must stay in step: a role named in roleNames() but without a case in data() falls
 * through to SessionModel, as the base's own roles do. The two static text builders need just the
 * session passed to them, no model state.
 */
#include "screens/admin/admin_session_model.h"

#include "enum_table.h"
#include "features/session_item.h"
#include "format/common_texts.h"
#include "format/formatters.h"
#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(AdminSessionModel);

QHash<int, QByteArray> AdminSessionModel::roleNames() const
{
    QHash<int, QByteArray> names = SessionModel::roleNames();
    names.insert(MentorRole, QByteArrayLiteral("mentor"));
    names.insert(MenteeRole, QByteArrayLiteral("mentee"));
    names.insert(WhenTextRole, QByteArrayLiteral("whenText"));
    names.insert(StatusRole, QByteArrayLiteral("status"));
    names.insert(LabelRole, QByteArrayLiteral("label"));
    return names;
}

QVariant AdminSessionModel::data(const QModelIndex &index, int role) const
{
    // Ends with an empty QVariant for an index outside the rows, before at() is asked for one.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const SessionView &view = at(index.row());
    switch (role) {
    case MentorRole:
        return QVariant::fromValue(PersonItem(view.mentor));
    case MenteeRole:
        return QVariant::fromValue(PersonItem(view.mentee));
    case WhenTextRole:
        return whenText(view.session);
    case StatusRole:
        return enumName(view.session.status);
    case LabelRole:
        return label(view);
    default:
        return SessionModel::data(index, role);
    }
}

QString AdminSessionModel::whenText(const Session &session)
{
    if (!session.scheduledAt) return QStringLiteral("Not scheduled");
    // The end is worked out from the start: 09:00 with durationMinutes at 60 gives the range 09:00
    // to 10:00.
    return Sast::date(*session.scheduledAt) + QStringLiteral(", ")
        + Sast::range(
            *session.scheduledAt, session.scheduledAt->addMinutes(session.durationMinutes));
}

QString AdminSessionModel::label(const SessionView &view)
{
    return view.mentor.name + QStringLiteral(" with ") + view.mentee.name + QStringLiteral(", ")
        + sessionStatusLook(view.session.status).label;
}
