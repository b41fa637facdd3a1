/*
 * Adds the administrators' roles to a session list: data() answers the five new ones from the
 * row's SessionView and passes the rest to SessionListModel. The status goes out as its enum name,
 * while label() uses the readable text from sessionStatusLook().
 */
#include "screens/admin/admin_session_list_model.h"

#include "enum_table.h"
#include "features/session_item.h"
#include "format/common_texts.h"
#include "format/formatters.h"

QHash<int, QByteArray> AdminSessionListModel::roleNames() const
{
    // Starts from the base's names, since an empty hash would leave QML without the roles that
    // data() passes on to the base.
    QHash<int, QByteArray> names = SessionListModel::roleNames();
    names.insert(MentorRole, QByteArrayLiteral("mentor"));
    names.insert(MenteeRole, QByteArrayLiteral("mentee"));
    names.insert(WhenTextRole, QByteArrayLiteral("whenText"));
    names.insert(StatusRole, QByteArrayLiteral("status"));
    names.insert(LabelRole, QByteArrayLiteral("label"));
    return names;
}

QVariant AdminSessionListModel::data(const QModelIndex &index, int role) const
{
    // A valid index has no negative row, so with the second test at() is given rows from 0 to
    // rowCount() - 1.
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
        return SessionListModel::data(index, role);
    }
}

QString AdminSessionListModel::whenText(const Session &session)
{
    // Has to come before the dereferences below, which need a start.
    if (!session.scheduledAt) return QStringLiteral("Not scheduled");
    return Sast::date(*session.scheduledAt) + QStringLiteral(", ")
        + Sast::range(*session.scheduledAt, session.scheduledAt->addMinutes(session.durationMinutes));
}

QString AdminSessionListModel::label(const SessionView &view)
{
    return view.mentor.name + QStringLiteral(" with ") + view.mentee.name + QStringLiteral(", ")
        + sessionStatusLook(view.session.status).label;
}
