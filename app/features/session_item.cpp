/*
 * Turns a session's status into its declared name for QML, and such a name back into the status.
 */
#include "features/session_item.h"

#include "enum_table.h"

QString SessionItem::status() const
{
    return enumName(view.session.status);
}

std::optional<SessionStatus> sessionStatusNamed(const QString &name)
{
    for (const SessionStatus status : enumValues<SessionStatus>())
        if (enumName(status) == name) return status;
    return std::nullopt;
}
