// Sessions as a list QML shows: one row per session view, known by the session's id.
#pragma once

#include "components/record_list_model.h"
#include "features/session_item.h"
#include "models_core.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class SessionListModel : public RecordListModel<SessionView>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by a screen's state")

public:
    enum Role { SessionIdRole = Qt::UserRole + 1, ViewRole };

    using RecordListModel::RecordListModel;

    // "sessionId" (a text) and "view" (a sessionItem, as a session tile takes it).
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    QString keyOf(const SessionView &view) const override { return view.session.id; }
};
