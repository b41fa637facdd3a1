// The mentors of one discovery page as their cards show them, each with its interest areas
// as a model of their own.
#pragma once

#include "features/domain_model.h"
#include "models_availability.h"
#include "screen_state/keyed_submodels.h"
#include "screen_state/record_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class MentorModel : public RecordModel<MentorSummary>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the discovery page's state")

public:
    enum Role {
        MentorIdRole = Qt::UserRole + 1,
        NameRole,
        InitialsRole,
        RoleLineRole,
        BioRole,
        // The areas (a DomainModel), kept as long as the mentor is listed.
        DomainsRole,
        HasDomainsRole,
        // The average rating, or undefined without ratings.
        AverageRole,
        RatingCountRole,
        HasOpenSlotsRole,
        SlotsTextRole,
        AccessibleLabelRole,
    };

    using RecordModel<MentorSummary>::RecordModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A new page of mentors: those that stay keep their rows and their areas' models.
    void setMentors(const QList<MentorSummary> &mentors);
    DomainModel *domainsOf(const QString &mentorId) const { return m_domains.of(mentorId); }

protected:
    QString keyOf(const MentorSummary &mentor) const override { return mentor.profile.id; }

private:
    KeyedSubmodels<DomainModel> m_domains { this };
};
