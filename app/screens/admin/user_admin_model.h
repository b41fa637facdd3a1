// Users as the administration lists and cards show them: who they are, their role, status,
// interest areas and sessions, the facts of a mentor application, and whether a change of
// that user is under way.
#pragma once

#include "clock.h"
#include "features/domain_model.h"
#include "models_programme.h"
#include "screen_state/keyed_submodels.h"
#include "screen_state/record_model.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QtQml/qqmlregistration.h>

class UserAdminModel : public RecordModel<UserAdminView>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by a screen's state")

public:
    enum Role {
        UserIdRole = Qt::UserRole + 1,
        NameRole,
        // A personItem for avatars and headers.
        PersonRole,
        // Empty when the address is not known.
        EmailRole,
        // The role and status by their declared names, for the pills.
        RoleNameRole,
        StatusNameRole,
        RoleLineRole,
        BioRole,
        // The areas (a DomainModel), kept as long as the user is listed.
        DomainsRole,
        HasDomainsRole,
        // The areas' names joined by ", ", or "" without any.
        InterestsTextRole,
        SessionCountRole,
        // "1 session", "3 sessions".
        SessionsTextRole,
        // "<name>, <role>, <status>".
        AccessibleLabelRole,
        // An application's facts, each empty when the value is not known.
        AppliedTextRole,
        ExperienceTextRole,
        // A LinkedIn address that may be opened, or "".
        LinkedinUrlRole,
        // A stored LinkedIn text that is not a web link, or "".
        LinkedinTextRole,
        // A change of this user is under way.
        BusyRole,
    };

    using RecordModel::RecordModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A new list: users who stay keep their rows and their areas' models.
    void setUsers(const QList<UserAdminView> &users);
    void setBusy(const QString &userId, bool busy);
    bool isBusy(const QString &userId) const { return m_busy.contains(userId); }
    // The listed user of that id, or none.
    const UserAdminView *find(const QString &userId) const;

    static QString accessibleLabelOf(const Profile &profile);
    // "Applied <date>" or "Applied <date> (<ago>)" while the age is still counted in days or
    // less; "" without a creation time.
    static QString appliedText(const Profile &profile, const Clock &clock);
    // "5 years experience"; "" without a figure.
    static QString experienceText(const Profile &profile);
    static QString interestsText(const QList<Domain> &domains);

protected:
    QString keyOf(const UserAdminView &user) const override { return user.profile.id; }

private:
    KeyedSubmodels<DomainModel> m_domains { this };
    QSet<QString> m_busy;
};
