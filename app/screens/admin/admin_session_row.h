// One line of the administrators' sessions table as QML reads it: both people, when, the
// status and the row's spoken label.
#pragma once

#include "features/session_item.h"
#include "models_core.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

struct AdminSessionRow
{
    Q_GADGET
    QML_VALUE_TYPE(adminSessionRow)
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(PersonItem mentor READ mentor CONSTANT)
    Q_PROPERTY(PersonItem mentee READ mentee CONSTANT)
    // "Tue 6 Jan, 09:00–10:00", or "Not scheduled" without a start.
    Q_PROPERTY(QString whenText READ whenText CONSTANT)
    // The status by its declared name ("inProgress").
    Q_PROPERTY(QString status READ status CONSTANT)
    // "<mentor> with <mentee>, <status label>".
    Q_PROPERTY(QString label READ label CONSTANT)

public:
    AdminSessionRow() = default;
    explicit AdminSessionRow(SessionView sessionView)
        : view(std::move(sessionView))
    {
    }

    QString id() const { return view.session.id; }
    PersonItem mentor() const { return PersonItem(view.mentor); }
    PersonItem mentee() const { return PersonItem(view.mentee); }
    QString whenText() const;
    QString status() const;
    QString label() const;

    SessionView view;
};
