// Sessions as a list QML shows: one row per session view, known by the session's id, with
// whether an answer to it is under way (the mentor home's requests then show a progress bar
// instead of their buttons).
#pragma once

#include "features/session_item.h"
#include "models_core.h"
#include "screen_state/record_model.h"

#include <QObject>
#include <QSet>
#include <QtQml/qqmlregistration.h>

class SessionModel : public RecordModel<SessionView>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by a screen's state")

public:
    enum Role { SessionIdRole = Qt::UserRole + 1, ViewRole, BusyRole };

    using RecordModel::RecordModel;

    // "sessionId" (a text), "view" (a sessionItem, as a session tile takes it) and "busy".
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The sessions whose answer is under way; only rows whose mark changed are announced.
    void setBusyIds(const QSet<QString> &ids);
    bool isBusy(const QString &sessionId) const { return m_busyIds.contains(sessionId); }

protected:
    QString keyOf(const SessionView &view) const override { return view.session.id; }

private:
    QSet<QString> m_busyIds;
};
