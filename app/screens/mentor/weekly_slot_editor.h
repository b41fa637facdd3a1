// The state of the "Add a weekly time" dialog: the day and the two times as chosen, their
// checks (reversed, empty and overlapping times refused before anything is sent) and saving
// the new weekly time.
#pragma once

#include "features/editor_form.h"
#include "models_availability.h"

#include <QList>
#include <QMetaType>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

// What the dialog opens with: the day of the row it was opened from and the mentor's weekly
// times as the page loaded them.
struct WeeklySlotEditorInput
{
    int weekday = 1;
    QList<AvailabilitySlot> slots;
};
Q_DECLARE_METATYPE(WeeklySlotEditorInput)

class WeeklySlotEditorState : public EditorFormState
{
    Q_OBJECT
    QML_ELEMENT
    // The day list runs Monday to Sunday; the index of the chosen day in it.
    Q_PROPERTY(int dayIndex READ dayIndex WRITE setDayIndex NOTIFY dayChanged)
    Q_PROPERTY(int day READ day NOTIFY dayChanged)
    // Indexes into timeOptions; -1 while none is chosen.
    Q_PROPERTY(int startIndex READ startIndex WRITE setStartIndex NOTIFY timesChanged)
    Q_PROPERTY(int endIndex READ endIndex WRITE setEndIndex NOTIFY timesChanged)
    // The checks' messages after a refused save; empty otherwise.
    Q_PROPERTY(QString dayError READ dayError NOTIFY errorsChanged)
    Q_PROPERTY(QString startError READ startError NOTIFY errorsChanged)
    Q_PROPERTY(QString endError READ endError NOTIFY errorsChanged)
    Q_PROPERTY(QStringList dayOptions READ dayOptions CONSTANT)
    Q_PROPERTY(QStringList timeOptions READ timeOptions CONSTANT)

public:
    explicit WeeklySlotEditorState(QObject *parent = nullptr);

    void start(const WeeklySlotEditorInput &input);

    int dayIndex() const;
    void setDayIndex(int index);
    int day() const { return m_day; }
    int startIndex() const { return m_startIndex; }
    void setStartIndex(int index);
    int endIndex() const { return m_endIndex; }
    void setEndIndex(int index);
    std::optional<LocalTime> startTime() const;
    std::optional<LocalTime> endTime() const;

    QString dayError() const { return m_dayError; }
    QString startError() const { return m_startError; }
    QString endError() const { return m_endError; }
    static QStringList dayOptions();
    static QStringList timeOptions();

    // The end's check against the start and the weekly times of the chosen day: the
    // message, or none when the end may be saved.
    static std::optional<QString> endRule(const std::optional<LocalTime> &start,
        const std::optional<LocalTime> &end, int day, const QList<AvailabilitySlot> &slots);

Q_SIGNALS:
    void dayChanged();
    void timesChanged();
    void errorsChanged();

private:
    bool validate() override;
    // Adds the weekly time.
    ActionRunner::Action saveAction() const override;

    QList<AvailabilitySlot> m_slots;
    int m_day = 1;
    int m_startIndex = -1;
    int m_endIndex = -1;
    QString m_dayError;
    QString m_startError;
    QString m_endError;
};
