// The date-exception editor's month picker: six weeks of days, each in the month or not,
// allowed or not, and the chosen one.
#pragma once

#include "screen_state/record_model.h"

#include <QDate>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

// One cell of the picker's month: six weeks from the Monday on or before the 1st.
struct PickerDay
{
    QDate date;
    bool inMonth = false;
    bool allowed = false;
};

class PickerDayModel : public RecordModel<PickerDay>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by DateExceptionEditorState")
public:
    enum Role {
        DateRole = Qt::UserRole + 1,
        DayTextRole,
        InMonthRole,
        AllowedRole,
        SelectedRole,
        AccessibleNameRole
    };
    using RecordModel<PickerDay>::RecordModel;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    void setSelected(const std::optional<QDate> &date);

protected:
    QString keyOf(const PickerDay &day) const override { return day.date.toString(Qt::ISODate); }

private:
    std::optional<QDate> m_selected;
};
