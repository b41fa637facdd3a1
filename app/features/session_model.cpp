/*
 * Serves session rows to QML by role and keeps the busy marks apart from the rows, in a set of
 * session ids. Reading the busy role looks the row's id up in that set, so a mark can change
 * without the view being replaced.
 */
#include "features/session_model.h"

#include "screen_state/list_model_registry.h"

#include <utility>

TANDREL_LIST_MODEL(SessionModel);

QHash<int, QByteArray> SessionModel::roleNames() const
{
    return { { SessionIdRole, QByteArrayLiteral("sessionId") },
        { ViewRole, QByteArrayLiteral("view") }, { BusyRole, QByteArrayLiteral("busy") } };
}

QVariant SessionModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const SessionView &view = at(index.row());
    switch (role) {
    case SessionIdRole:
        return view.session.id;
    case ViewRole:
        return QVariant::fromValue(SessionItem(view));
    case BusyRole:
        return m_busyIds.contains(view.session.id);
    default:
        return {};
    }
}

void SessionModel::setBusyIds(const QSet<QString> &ids)
{
    // The old set is kept to compare with: going from {a, b} to {b, c} announces rows a and c, not
    // b.
    const QSet<QString> before = std::exchange(m_busyIds, ids);
    for (int row = 0; row < rowCount(); ++row) {
        const QString &id = at(row).session.id;
        if (before.contains(id) != m_busyIds.contains(id))
            Q_EMIT dataChanged(index(row), index(row), { BusyRole });
    }
}
