// The state behind the feedback page of one session: its load, which of the form, the thanks
// and the "not yet" views it shows, the star rating and the comment, and the one submission.
#pragma once

#include "features/session_item.h"
#include "models_core.h"
#include "screen_state/action_runner.h"
#include "screen_state/async_view.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

class FeedbackScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString sessionId READ sessionId WRITE setSessionId NOTIFY sessionIdChanged)
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)
    Q_PROPERTY(ActionRunner *actions READ actions CONSTANT)

    // "form", "done" or "notCompleted"; empty before the session has loaded.
    Q_PROPERTY(QString mode READ mode NOTIFY doneChanged)

    // The form.
    Q_PROPERTY(int rating READ rating NOTIFY formChanged)
    // The chosen rating's label, or "Tap a star" while none is chosen.
    Q_PROPERTY(QString ratingLabel READ ratingLabel NOTIFY formChanged)
    // The rating rule's message after a submission without stars; empty otherwise.
    Q_PROPERTY(QString ratingError READ ratingError NOTIFY formChanged)
    Q_PROPERTY(QString comment READ comment WRITE setComment NOTIFY formChanged)
    Q_PROPERTY(QString commentError READ commentError NOTIFY formChanged)
    // The refusal of the last submission, for the form's banner; empty otherwise.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

    // The texts around the form.
    Q_PROPERTY(PersonItem counterpart READ counterpartItem NOTIFY sessionChanged)
    Q_PROPERTY(QString counterpartLine READ counterpartLine NOTIFY sessionChanged)
    Q_PROPERTY(QString headline READ headline NOTIFY sessionChanged)
    Q_PROPERTY(QString introLine READ introLine NOTIFY sessionChanged)
    // "<date>, <range> SAST"; empty without a start.
    Q_PROPERTY(QString whenLine READ whenLine NOTIFY sessionChanged)
    // "<date>, <range>"; empty without a start.
    Q_PROPERTY(QString whenValue READ whenValue NOTIFY sessionChanged)
    Q_PROPERTY(QString requestNote READ requestNote NOTIFY sessionChanged)
    Q_PROPERTY(QString whoSeesText READ whoSeesText NOTIFY sessionChanged)

    // The thanks (or already rated) view.
    Q_PROPERTY(bool justSubmitted READ justSubmitted NOTIFY doneChanged)
    Q_PROPERTY(QString doneTitle READ doneTitle NOTIFY doneChanged)
    Q_PROPERTY(QString doneIcon READ doneIcon NOTIFY doneChanged)
    Q_PROPERTY(QString doneMessage READ doneMessage NOTIFY doneChanged)
    Q_PROPERTY(int doneRating READ doneRating NOTIFY doneChanged)

public:
    static constexpr int kCommentMaxLength = 500;

    explicit FeedbackScreenState(QObject *parent = nullptr);

    QString sessionId() const { return m_sessionId; }
    void setSessionId(const QString &id);
    AsyncViewState *view() const { return m_view; }
    ActionRunner *actions() const { return m_actions; }

    std::optional<SessionView> loaded() const;
    QString mode() const;

    int rating() const { return m_rating; }
    QString ratingLabel() const;
    QString ratingError() const { return m_ratingError; }
    QString comment() const { return m_comment; }
    void setComment(const QString &comment);
    QString commentError() const { return m_commentError; }
    QString errorText() const { return m_actions->errorText(); }

    PersonItem counterpartItem() const { return PersonItem(counterpart()); }
    QString counterpartLine() const;
    QString headline() const;
    QString introLine() const;
    QString whenLine() const;
    QString whenValue() const;
    QString requestNote() const;
    QString whoSeesText() const;

    bool justSubmitted() const { return m_submitted.has_value(); }
    QString doneTitle() const;
    QString doneIcon() const;
    QString doneMessage() const;
    int doneRating() const;

    // "Poor" … "Excellent" for 1 … 5; empty for anything else.
    static QString starLabel(int rating);
    // "1 star, Poor", "4 stars, Very good".
    Q_INVOKABLE static QString starTooltip(int rating);

    // A tap on star n.
    Q_INVOKABLE void chooseRating(int rating);

    // Checks the form, then sends the rating once; a refusal stands in the banner and the
    // form keeps its values. Ignored while a submission runs and after one succeeded.
    Q_INVOKABLE void submit();
    QCoro::Task<> doSubmit();
    // Back to the session: the thanks view returns to the page below when there is one.
    Q_INVOKABLE void backToSession();

Q_SIGNALS:
    void sessionIdChanged();
    // The texts about the loaded session and who views it.
    void sessionChanged();
    // Which view shows, and what the thanks view says: also after a submission.
    void doneChanged();
    void formChanged();
    void errorTextChanged();

private:
    void emitGroups();
    bool viewerIsMentee() const;
    PersonSummary counterpart() const;
    std::optional<Feedback> shownFeedback() const;
    void setRatingError(const QString &text);

    QString m_sessionId;
    AsyncViewState *m_view;
    ActionRunner *m_actions;
    int m_rating = 0;
    QString m_comment;
    QString m_ratingError;
    QString m_commentError;
    std::optional<Feedback> m_submitted;
};
