/*
 * Turns a mentor's feedback into list rows for QML. setReviews replaces the whole list, and data
 * then answers one role of one row under the names roleNames gives.
 */
#include "screens/mentee/review_model.h"

#include "format/formatters.h"
#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(ReviewModel);

void ReviewModel::setReviews(const QList<FeedbackView> &reviews)
{
    QList<ReviewRow> rows;
    // The key is the position as text, "0" for the first review. If a later list puts a new review
    // in front, key "0" stands for that one instead.
    for (qsizetype i = 0; i < reviews.size(); ++i)
        rows.append(ReviewRow { QString::number(i), reviews.at(i) });
    setRows(rows);
}

QVariant ReviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const FeedbackView &review = m_rows.at(index.row()).review;
    switch (role) {
    case RatingRole:
        return int(review.rating);
    case DateTextRole:
        return review.createdAt ? Sast::date(*review.createdAt) : QString();
    case CommentRole:
        return review.comment.value_or(QString());
    case ReviewerRole:
        // The backend may hand a whole name, with blanks around it.
        return firstNameOf(review.reviewerFirstName);
    default:
        return {};
    }
}

QHash<int, QByteArray> ReviewModel::roleNames() const
{
    return { { RatingRole, "rating" }, { DateTextRole, "dateText" }, { CommentRole, "comment" },
        { ReviewerRole, "reviewer" } };
}
