// The mentor's mentees as their cards show them: each mentee's engagement facts, reasons for
// attention and spoken label.
#pragma once

#include "features/session_item.h"
#include "screen_state/record_model.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// One mentee's card, its texts made.
struct MenteeCardItem
{
    QString menteeId;
    PersonItem person;
    QString name;
    QString institution; // "" when not known
    QStringList reasons; // declared names, for AttentionPills
    QString windowValue; // "2 of 3"
    double windowFraction = 0;
    bool goalMet = false;
    QString completedText;
    QString attendanceText;
    QString lastSessionText;
    QString nextText;
    QString note; // the latest request note, "" when none
    QString cohortId; // "" when the pair shares no programme
    QString accessibleLabel;
};

class MenteeCardModel : public RecordModel<MenteeCardItem>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the mentees page")

public:
    enum Role {
        MenteeIdRole = Qt::UserRole + 1,
        PersonRole,
        NameRole,
        InstitutionRole,
        ReasonsRole,
        WindowValueRole,
        WindowFractionRole,
        GoalMetRole,
        CompletedRole,
        AttendanceRole,
        LastSessionRole,
        NextRole,
        NoteRole,
        CohortIdRole,
        AccessibleLabelRole,
    };

    using RecordModel::RecordModel;

    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    QString keyOf(const MenteeCardItem &card) const override { return card.menteeId; }
};
