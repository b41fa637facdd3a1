// The mentor profile page's state: loads the mentor, the mentee's pending requests and the
// mentor's open times of the next two weeks, and says what the header, the about and review
// sections, the booking panel and the weekly times show, and where each action leads.
#pragma once

#include "features/domain_model.h"
#include "features/open_slot_model.h"
#include "features/session_item.h"
#include "features/weekday_times_model.h"
#include "models_availability.h"
#include "models_core.h"
#include "screen_state/async_view.h"
#include "screen_state/icon_text_model.h"
#include "screens/mentee/review_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// What the page loads.
struct MentorProfileData
{
    MentorDetail detail;
    // The first of the user's pending sessions with this mentor, if any.
    std::optional<SessionView> pendingRequest;
    // The next 14 days, by start.
    QList<OpenSlot> openSlots;
};

class MentorProfileScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The mentor's profile id from the path.
    Q_PROPERTY(QString mentorId READ mentorId WRITE setMentorId NOTIFY mentorIdChanged)
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)

    // A refused load (no such active mentor): the empty state's message; "" otherwise.
    Q_PROPERTY(bool unavailable READ unavailable NOTIFY refusalChanged)
    Q_PROPERTY(QString unavailableMessage READ unavailableMessage NOTIFY refusalChanged)

    // Header.
    Q_PROPERTY(QString name READ name NOTIFY headerChanged)
    Q_PROPERTY(QString firstName READ firstName NOTIFY headerChanged)
    Q_PROPERTY(PersonItem person READ person NOTIFY headerChanged)
    Q_PROPERTY(QString roleLine READ roleLine NOTIFY headerChanged)
    Q_PROPERTY(QVariant average READ average NOTIFY headerChanged)
    Q_PROPERTY(int ratingCount READ ratingCount NOTIFY headerChanged)
    // Experience, company and province, each only when present.
    Q_PROPERTY(IconTextModel *facts READ facts CONSTANT)
    Q_PROPERTY(bool hasFacts READ hasFacts NOTIFY headerChanged)
    // The checked web address, "" when there is none or it was refused.
    Q_PROPERTY(QString linkedinUrl READ linkedinUrl NOTIFY headerChanged)

    // About.
    Q_PROPERTY(QString bioText READ bioText NOTIFY aboutChanged)
    Q_PROPERTY(bool hasBio READ hasBio NOTIFY aboutChanged)
    Q_PROPERTY(DomainModel *domains READ domains CONSTANT)
    Q_PROPERTY(bool hasDomains READ hasDomains NOTIFY aboutChanged)

    Q_PROPERTY(ReviewModel *reviews READ reviews CONSTANT)
    Q_PROPERTY(int reviewCount READ reviewCount NOTIFY aboutChanged)

    // The request action.
    Q_PROPERTY(bool hasPending READ hasPending NOTIFY bookingChanged)
    Q_PROPERTY(QString pendingMessage READ pendingMessage NOTIFY bookingChanged)

    // The next open times: the first six.
    Q_PROPERTY(OpenSlotModel *nextSlots READ nextSlots CONSTANT)
    Q_PROPERTY(bool hasNextSlots READ hasNextSlots NOTIFY bookingChanged)
    Q_PROPERTY(QString noSlotsText READ noSlotsText NOTIFY bookingChanged)
    Q_PROPERTY(QString slotsCaption READ slotsCaption NOTIFY bookingChanged)
    Q_PROPERTY(QString moreSlotsText READ moreSlotsText NOTIFY bookingChanged)

    // Weekly availability: seven rows Monday first (none without weekly slots), and the
    // cancelled times from today on, as texts.
    Q_PROPERTY(WeekdayTimesModel *weekRows READ weekRows CONSTANT)
    Q_PROPERTY(bool hasWeekRows READ hasWeekRows NOTIFY weekChanged)
    Q_PROPERTY(QStringList awayOn READ awayOn NOTIFY weekChanged)

public:
    static constexpr int kShownSlots = 6;
    static constexpr int kShownAway = 4;
    static constexpr qint64 kSlotWindowSeconds = 14 * 24 * 3600;

    explicit MentorProfileScreenState(QObject *parent = nullptr);

    QString mentorId() const { return m_mentorId; }
    void setMentorId(const QString &id);
    AsyncViewState *view() const { return m_view; }

    // The loaded data; nullptr before the first answer.
    const MentorProfileData *data() const { return m_view->loaded<MentorProfileData>(); }

    bool unavailable() const;
    QString unavailableMessage() const;

    QString name() const;
    QString firstName() const;
    PersonItem person() const;
    QString roleLine() const;
    QVariant average() const;
    int ratingCount() const;
    IconTextModel *facts() const { return m_facts; }
    bool hasFacts() const { return !m_facts->isEmpty(); }
    QString linkedinUrl() const;
    QString bioText() const;
    bool hasBio() const;
    DomainModel *domains() const { return m_domains; }
    bool hasDomains() const { return !m_domains->isEmpty(); }
    ReviewModel *reviews() const { return m_reviews; }
    int reviewCount() const { return m_reviews->rowCount(); }
    bool hasPending() const;
    QString pendingMessage() const;
    OpenSlotModel *nextSlots() const { return m_nextSlots; }
    bool hasNextSlots() const { return !m_nextSlots->isEmpty(); }
    QString noSlotsText() const;
    QString slotsCaption() const;
    QString moreSlotsText() const;
    WeekdayTimesModel *weekRows() const { return m_weekRows; }
    bool hasWeekRows() const { return !m_weekRows->isEmpty(); }
    QStringList awayOn() const;

    // Navigation, all pushed over the profile except the way out of a refused load.
    Q_INVOKABLE void requestSession();
    // `startsAt` is the chosen time's start as ISO text.
    Q_INVOKABLE void requestAt(const QString &startsAt);
    Q_INVOKABLE void viewRequest();
    Q_INVOKABLE void discoverMentors();
    // Hands the checked LinkedIn address to the URL opener; nothing happens without one.
    Q_INVOKABLE void openLinkedin();

Q_SIGNALS:
    void mentorIdChanged();
    // Follows the view's state: a refused load is an error, not data.
    void refusalChanged();
    // Each applied load sends these four.
    void headerChanged();
    void aboutChanged();
    void bookingChanged();
    void weekChanged();

private:
    static QList<IconText> factsOf(const Profile &profile);
    static QList<WeekdayTimes> weekTimesOf(const QList<AvailabilitySlot> &slots);

    void showLoaded(const MentorProfileData &loaded);

    QString m_mentorId;
    AsyncViewState *m_view;
    DomainModel *m_domains;
    ReviewModel *m_reviews;
    OpenSlotModel *m_nextSlots;
    IconTextModel *m_facts;
    WeekdayTimesModel *m_weekRows;
};
