// The mentor home's waiting requests: one row per pending session, with whether its answer
// is under way (its buttons then give way to a progress bar).
#pragma once

#include "components/record_list_model.h"
#include "models_core.h"

#include <QObject>
#include <QSet>
#include <QtQml/qqmlregistration.h>

class RequestListModel : public RecordListModel<SessionView>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by a screen's state")

public:
    enum Role { SessionIdRole = Qt::UserRole + 1, ViewRole, BusyRole };

    using RecordListModel::RecordListModel;

    // "sessionId", "view" (a sessionItem) and "busy".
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
