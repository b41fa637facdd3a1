// The session request screen's state: loads the mentor, their open times for the next three
// weeks and any pending request with them, keeps the chosen time and the note, and sends the
// request.
#pragma once

#include "features/session_item.h"
#include "features/slot_day_model.h"
#include "instant.h"
#include "models_availability.h"
#include "models_core.h"
#include "screen_state/action_runner.h"
#include "screen_state/async_view.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QtQml/qqmlregistration.h>
#include <optional>

// What the screen loads: the mentor, their open times, and the first pending request of the
// signed-in mentee with this mentor (none when there is none).
struct RequestData
{
    MentorDetail mentor;
    QList<OpenSlot> openSlots;
    std::optional<SessionView> pending;
};

class RequestSessionScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The mentor's profile id (the path parameter).
    Q_PROPERTY(QString mentorId READ mentorId WRITE setMentorId NOTIFY inputChanged)
    // The start named by the page's `at` query value; an invalid time counts as none.
    Q_PROPERTY(QDateTime at READ atTime WRITE setAtTime NOTIFY inputChanged)
    // The slot list shown inside the compact window's sheet.
    Q_PROPERTY(QQmlComponent *slotSheet READ slotSheet WRITE setSlotSheet NOTIFY slotSheetChanged)
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)
    Q_PROPERTY(ActionRunner *actions READ actions CONSTANT)

    // A load refused by a rule (an inactive mentor) is shown as its own empty state.
    Q_PROPERTY(bool loadRefused READ loadRefused NOTIFY loadChanged)

    Q_PROPERTY(PersonItem mentor READ mentorPerson NOTIFY loadChanged)
    Q_PROPERTY(QString firstName READ firstName NOTIFY loadChanged)
    Q_PROPERTY(QString roleLine READ roleLineText NOTIFY loadChanged)
    // The open times by SAST day, the chosen one marked.
    Q_PROPERTY(SlotDayModel *slotDays READ slotDays CONSTANT)
    Q_PROPERTY(bool hasOpenSlots READ hasOpenSlots NOTIFY loadChanged)

    Q_PROPERTY(bool hasPending READ hasPending NOTIFY loadChanged)
    Q_PROPERTY(QString pendingTitle READ pendingTitle NOTIFY loadChanged)
    Q_PROPERTY(QString pendingMessage READ pendingMessage NOTIFY loadChanged)
    Q_PROPERTY(QString hiddenTimesText READ hiddenTimesText NOTIFY loadChanged)
    Q_PROPERTY(QString helpLine READ helpLine NOTIFY loadChanged)
    Q_PROPERTY(QString confirmLine READ confirmLine NOTIFY loadChanged)
    Q_PROPERTY(QString sideCaption READ sideCaption NOTIFY loadChanged)

    Q_PROPERTY(bool hasChosen READ hasChosen NOTIFY chosenChanged)
    Q_PROPERTY(bool slotMissing READ slotMissing NOTIFY chosenChanged)
    // "Not chosen yet" or "Thu 12 Mar, 17:00–18:00".
    Q_PROPERTY(QString timeSummary READ timeSummary NOTIFY chosenChanged)
    // The compact tile: "Thursday 12 March" and "17:00–18:00 SAST, 60 minutes".
    Q_PROPERTY(QString chosenDay READ chosenDay NOTIFY chosenChanged)
    Q_PROPERTY(QString chosenRange READ chosenRange NOTIFY chosenChanged)
    Q_PROPERTY(QString chosenTileLabel READ chosenTileLabel NOTIFY chosenChanged)

    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged)
    // "42 of 300 characters", and whether it stands in the error colour (from 280 on).
    Q_PROPERTY(QString counterText READ counterText NOTIFY noteChanged)
    Q_PROPERTY(bool counterWarning READ counterWarning NOTIFY noteChanged)
    // "Not written yet" or "42 characters".
    Q_PROPERTY(QString noteSummary READ noteSummary NOTIFY noteChanged)
    // The note rule's message after a submission; empty otherwise.
    Q_PROPERTY(QString noteError READ noteError NOTIFY formChanged)
    // A refusal of the last submission; empty otherwise.
    Q_PROPERTY(QString errorText READ errorText NOTIFY formChanged)

public:
    static constexpr int kNoteMaxLength = 300;
    static constexpr int kCounterWarningFrom = 280;
    static constexpr qint64 kLookAheadSeconds = 1'814'400; // 21 days

    explicit RequestSessionScreenState(QObject *parent = nullptr);

    QString mentorId() const { return m_mentorId; }
    void setMentorId(const QString &id);
    std::optional<Instant> at() const { return m_at; }
    void setAt(const std::optional<Instant> &at);
    QDateTime atTime() const;
    void setAtTime(const QDateTime &at);
    QQmlComponent *slotSheet() const { return m_slotSheet; }
    void setSlotSheet(QQmlComponent *component);
    AsyncViewState *view() const { return m_view; }
    ActionRunner *actions() const { return m_actions; }
    SlotDayModel *slotDays() const { return m_slotDays; }

    // The loaded data; nullptr before the first load.
    const RequestData *data() const { return m_view->loaded<RequestData>(); }
    bool loadRefused() const;

    PersonItem mentorPerson() const;
    QString firstName() const;
    QString roleLineText() const;
    bool hasOpenSlots() const;
    bool hasPending() const;
    QString pendingTitle() const;
    QString pendingMessage() const;
    QString hiddenTimesText() const;
    QString helpLine() const;
    QString confirmLine() const;
    QString sideCaption() const;

    std::optional<OpenSlot> chosenSlot() const { return m_chosen; }
    bool hasChosen() const { return m_chosen.has_value(); }
    bool slotMissing() const { return m_slotMissing; }
    QString timeSummary() const;
    QString chosenDay() const;
    QString chosenRange() const;
    QString chosenTileLabel() const;

    QString note() const { return m_note; }
    void setNote(const QString &note);
    QString counterText() const;
    bool counterWarning() const;
    QString noteSummary() const;
    QString noteError() const { return m_noteError; }
    QString errorText() const { return m_actions->errorText(); }

    // Chooses the loaded open time that starts then (ISO-8601 text, as the picker hands it).
    Q_INVOKABLE void chooseAt(const QString &startsAt);
    // Chooses the loaded open time that starts when the given one does.
    void choose(const OpenSlot &openSlot);
    // "View your request", and the refused load's "Discover mentors".
    Q_INVOKABLE void viewPending();
    Q_INVOKABLE void discoverMentors();

    Q_INVOKABLE void chooseInSheet();
    QCoro::Task<> doChooseInSheet();
    // "Send request"; ignored while one is under way or a request is pending.
    Q_INVOKABLE void submit();
    QCoro::Task<> doSubmit();

Q_SIGNALS:
    void inputChanged();
    void slotSheetChanged();
    void loadChanged();
    void chosenChanged();
    void noteChanged();
    void formChanged();

private:
    void applyLoad(const RequestData &loaded);
    void setChosen(std::optional<OpenSlot> slot);
    void setSlotMissing(bool missing);
    void setNoteError(const QString &text);

    QString m_mentorId;
    std::optional<Instant> m_at;
    QPointer<QQmlComponent> m_slotSheet;
    AsyncViewState *m_view;
    ActionRunner *m_actions;
    SlotDayModel *m_slotDays;

    // The form starts with the first data after a load it did not have before.
    bool m_formStarted = false;
    std::optional<OpenSlot> m_chosen;
    bool m_slotMissing = false;
    QString m_note;
    QString m_noteError;
};
