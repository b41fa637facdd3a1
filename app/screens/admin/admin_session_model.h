// The administrators' sessions as their tiles and their table show them: a session list with
// both people, when, the status and the row's spoken label.
#pragma once

#include "features/session_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class AdminSessionModel : public SessionModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by a screen's state")

public:
    enum Role {
        // personItem values. Clear of the session list's own roles.
        MentorRole = Qt::UserRole + 64,
        MenteeRole,
        // "Tue 6 Jan, 09:00–10:00", or "Not scheduled" without a start.
        WhenTextRole,
        // The status by its declared name ("inProgress").
        StatusRole,
        // "<mentor> with <mentee>, <status label>".
        LabelRole,
    };

    using SessionModel::SessionModel;

    // The session list's roles and "mentor", "mentee", "whenText", "status", "label".
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

    static QString whenText(const Session &session);
    static QString label(const SessionView &view);
};
