// The state of the date-exception editor in its sheet: blocking one weekly time on a date, or
// offering an extra time on one date only. The chosen date (from its own month picker, from
// today's South African date to 180 days on), the chosen weekly time or the two times, their
// checks, and saving the exception.
#pragma once

#include "features/editor_form.h"
#include "features/sheet_form.h"
#include "models_availability.h"
#include "screen_state/record_model.h"
#include "screens/mentor/picker_day_model.h"
#include "screens/mentor/weekly_slot_model.h"

#include <QDate>
#include <QList>
#include <QMetaType>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

// What the editor opens with: which kind of exception, and the mentor's weekly times.
struct DateExceptionEditorInput
{
    bool block = true;
    QList<AvailabilitySlot> slots;
};
Q_DECLARE_METATYPE(DateExceptionEditorInput)

class DateExceptionEditorState : public EditorFormState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool block READ block NOTIFY inputChanged)
    Q_PROPERTY(QString introText READ introText NOTIFY inputChanged)
    Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY inputChanged)
    Q_PROPERTY(QString pickerHelpText READ pickerHelpText NOTIFY inputChanged)
    // "Choose a date", or the chosen date as "Mon 12 Jan".
    Q_PROPERTY(QString dateText READ dateText NOTIFY dateChanged)
    Q_PROPERTY(bool hasDate READ hasDate NOTIFY dateChanged)
    // Block mode: what stands instead of the chips ("Choose a date first." and so on), or
    // empty while chips are shown.
    Q_PROPERTY(QString slotNote READ slotNote NOTIFY dateChanged)
    Q_PROPERTY(WeeklySlotModel *slotChoices READ slotChoices CONSTANT)
    Q_PROPERTY(int startIndex READ startIndex WRITE setStartIndex NOTIFY timesChanged)
    Q_PROPERTY(int endIndex READ endIndex WRITE setEndIndex NOTIFY timesChanged)
    Q_PROPERTY(QStringList timeOptions READ timeOptions CONSTANT)
    Q_PROPERTY(QString dateError READ dateError NOTIFY errorsChanged)
    Q_PROPERTY(QString slotError READ slotError NOTIFY errorsChanged)
    Q_PROPERTY(QString startError READ startError NOTIFY errorsChanged)
    Q_PROPERTY(QString endError READ endError NOTIFY errorsChanged)

    // The picker: the month shown ("January 2026"), its days and whether it may turn.
    Q_PROPERTY(QString pickerMonthText READ pickerMonthText NOTIFY pickerChanged)
    Q_PROPERTY(PickerDayModel *pickerDays READ pickerDays CONSTANT)
    Q_PROPERTY(bool canShowPreviousMonth READ canShowPreviousMonth NOTIFY pickerChanged)
    Q_PROPERTY(bool canShowNextMonth READ canShowNextMonth NOTIFY pickerChanged)
    Q_PROPERTY(QStringList pickerWeekdays READ pickerWeekdays CONSTANT)

public:
    explicit DateExceptionEditorState(QObject *parent = nullptr);

    void start(const DateExceptionEditorInput &input);
    bool block() const { return m_block; }
    QString introText() const;
    QString saveLabel() const;
    QString pickerHelpText() const;

    std::optional<QDate> date() const { return m_date; }
    QString dateText() const;
    bool hasDate() const { return m_date.has_value(); }
    QString slotNote() const;
    WeeklySlotModel *slotChoices() const { return m_slotChoices; }
    std::optional<QString> chosenSlotId() const { return m_slotId; }
    int startIndex() const { return m_startIndex; }
    void setStartIndex(int index);
    int endIndex() const { return m_endIndex; }
    void setEndIndex(int index);
    static QStringList timeOptions();
    QString dateError() const { return m_dateError; }
    QString slotError() const { return m_slotError; }
    QString startError() const { return m_startError; }
    QString endError() const { return m_endError; }

    // The first and last dates the picker offers: today's South African date, and 180 days on.
    QDate firstDate() const;
    QDate lastDate() const;
    // Within those dates, and in block mode on a weekday that has weekly times.
    bool allows(const QDate &date) const;
    QString pickerMonthText() const;
    PickerDayModel *pickerDays() const { return m_pickerDays; }
    bool canShowPreviousMonth() const;
    bool canShowNextMonth() const;
    static QStringList pickerWeekdays();

    // Opening the picker shows the month of the chosen date, or of the first date.
    Q_INVOKABLE void openPicker();
    Q_INVOKABLE void showPreviousMonth();
    Q_INVOKABLE void showNextMonth();
    // A picked day ("YYYY-MM-DD") becomes the date and clears the chosen weekly time; a day
    // the picker does not allow is ignored. True when it was taken.
    Q_INVOKABLE bool pickDate(const QString &isoDate);
    bool pick(const QDate &date);
    Q_INVOKABLE void chooseSlot(const QString &slotId);

Q_SIGNALS:
    void dateChanged();
    void timesChanged();
    void errorsChanged();
    void pickerChanged();

private:
    bool validate() override;
    // Each field's rule: its message, or empty when it holds.
    QString dateRule() const;
    QString slotRule() const;
    QString startRule() const;
    QString endRule() const;
    // Messages stay until the next save, but a field's goes once an edit makes its rule hold.
    void dropIfPassed(QString &error, const QString &rule);
    // Adds the exception: the chosen weekly time cancelled on the date, or the extra time.
    ActionRunner::Action saveAction() const override;
    QList<AvailabilitySlot> slotsOfDate() const;
    void showMonth(const QDate &anyDay);
    std::optional<AvailabilitySlot> chosenSlot() const;

    bool m_block = true;
    QList<AvailabilitySlot> m_slots;
    std::optional<QDate> m_date;
    std::optional<QString> m_slotId;
    int m_startIndex = -1;
    int m_endIndex = -1;
    QString m_dateError;
    QString m_slotError;
    QString m_startError;
    QString m_endError;
    QDate m_month;
    WeeklySlotModel *m_slotChoices;
    PickerDayModel *m_pickerDays;
};
