// The availability page's state: the mentor's weekly times and date exceptions, loaded
// together; removing either (a weekly time after asking); and opening the editors that add
// them, with the message and reload after an editor saved.
#pragma once

#include "models_availability.h"
#include "screen_state/action_runner.h"
#include "screen_state/async_view.h"
#include "screens/mentor/availability_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

struct AvailabilityData
{
    QList<AvailabilitySlot> slots;
    QList<AvailabilityOverride> overrides;
};

class AvailabilityScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)
    // Busy only while a removal (and the reload after it) runs.
    Q_PROPERTY(ActionRunner *actions READ actions CONSTANT)
    Q_PROPERTY(DayModel *days READ days CONSTANT)
    Q_PROPERTY(ExceptionModel *exceptions READ exceptions CONSTANT)
    Q_PROPERTY(bool hasWeeklySlots READ hasWeeklySlots NOTIFY contentChanged)
    Q_PROPERTY(bool hasUpcomingExceptions READ hasUpcomingExceptions NOTIFY contentChanged)
    // The content of the date-exception sheet, made by the page.
    Q_PROPERTY(QQmlComponent *exceptionSheet READ exceptionSheet WRITE setExceptionSheet NOTIFY
            exceptionSheetChanged)
    // What the open editor starts from: a WeeklySlotEditorInput while the weekly-time dialog is
    // open, a DateExceptionEditorInput while the sheet is; invalid otherwise.
    Q_PROPERTY(QVariant weeklyEditorInput READ weeklyEditorInput NOTIFY weeklyEditorChanged)
    Q_PROPERTY(bool weeklyEditorOpen READ weeklyEditorOpen NOTIFY weeklyEditorChanged)
    Q_PROPERTY(
        QVariant exceptionEditorInput READ exceptionEditorInput NOTIFY exceptionEditorChanged)

public:
    explicit AvailabilityScreenState(QObject *parent = nullptr);

    AsyncViewState *view() const { return m_view; }
    ActionRunner *actions() const { return m_actions; }
    DayModel *days() const { return m_days; }
    ExceptionModel *exceptions() const { return m_exceptions; }
    bool hasWeeklySlots() const { return !loaded().slots.isEmpty(); }
    bool hasUpcomingExceptions() const { return !m_exceptions->isEmpty(); }
    QQmlComponent *exceptionSheet() const { return m_exceptionSheet; }
    void setExceptionSheet(QQmlComponent *component);
    QVariant weeklyEditorInput() const { return m_weeklyEditorInput; }
    bool weeklyEditorOpen() const { return m_weeklyEditorInput.isValid(); }
    QVariant exceptionEditorInput() const { return m_exceptionEditorInput; }

    // What the last load gave; empty before the first one.
    AvailabilityData loaded() const;
    // The exceptions dated today (SAST date) or later, by date; same dates keep their order.
    static QList<AvailabilityOverride> upcoming(
        const QList<AvailabilityOverride> &exceptions, const QDate &today);

    // Opens the weekly-time dialog on that weekday; ignored while busy or while it is open.
    Q_INVOKABLE void addWeekly(int weekday);
    // The dialog closed: with true after it saved a weekly time, which the page then says and
    // reloads for.
    Q_INVOKABLE void weeklyEditorClosed(bool added);
    QCoro::Task<> doWeeklyEditorClosed(bool added);
    // Opens the date-exception sheet ("Block a date" or "Add a one-off time"); after it saved,
    // says so and reloads.
    Q_INVOKABLE void addException(bool block);
    QCoro::Task<> doAddException(bool block);
    // Asks first; then removes the weekly time, says so and reloads.
    Q_INVOKABLE void removeWeekly(const QString &slotId);
    QCoro::Task<> doRemoveWeekly(QString slotId);
    // Removes the exception at once, says so and reloads.
    Q_INVOKABLE void removeException(const QString &exceptionId);
    QCoro::Task<> doRemoveException(QString exceptionId);

Q_SIGNALS:
    void contentChanged();
    void exceptionSheetChanged();
    void weeklyEditorChanged();
    void exceptionEditorChanged();

private:
    void refill(const AvailabilityData &data);
    std::optional<AvailabilitySlot> slotWithId(const QString &slotId) const;

    AsyncViewState *m_view;
    ActionRunner *m_actions;
    DayModel *m_days;
    ExceptionModel *m_exceptions;
    QPointer<QQmlComponent> m_exceptionSheet;
    QVariant m_weeklyEditorInput;
    QVariant m_exceptionEditorInput;
};
