// The recent feedback on a mentor as the profile's review cards show it.
#pragma once

#include "models_availability.h"
#include "screen_state/record_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// One review; reviews carry no id, so a review is known by its place in the list.
struct ReviewRow
{
    QString key;
    FeedbackView review;
};

class ReviewModel : public RecordModel<ReviewRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the profile's state")

public:
    enum Role { RatingRole = Qt::UserRole + 1, DateTextRole, CommentRole, ReviewerRole };

    using RecordModel<ReviewRow>::RecordModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setReviews(const QList<FeedbackView> &reviews);

protected:
    QString keyOf(const ReviewRow &row) const override { return row.key; }
};
