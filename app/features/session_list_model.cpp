/*
 * Gives QML each session row through two roles, the bare session id and the whole view wrapped as
 * a SessionItem; a bad index or an unknown role yields an empty QVariant.
 */
#include "features/session_list_model.h"

QHash<int, QByteArray> SessionListModel::roleNames() const
{
    return { { SessionIdRole, QByteArrayLiteral("sessionId") }, { ViewRole, QByteArrayLiteral("view") } };
}

QVariant SessionListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const SessionView &view = at(index.row());
    switch (role) {
    case SessionIdRole:
        return view.session.id;
    case ViewRole:
        return QVariant::fromValue(SessionItem(view));
    default:
        return {};
    }
}
