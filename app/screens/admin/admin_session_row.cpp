/*
 * Builds the composed texts of a table row from the SessionView it holds, anew at each call.
 */
#include "screens/admin/admin_session_row.h"

#include "enum_table.h"
#include "format/common_texts.h"
#include "format/formatters.h"

QString AdminSessionRow::whenText() const
{
    const Session &s = view.session;
    // Without a start there is no range to work out, and the dereferences below would be
    // undefined.
    if (!s.scheduledAt) return QStringLiteral("Not scheduled");
    return Sast::date(*s.scheduledAt) + QStringLiteral(", ")
        + Sast::range(*s.scheduledAt, s.scheduledAt->addMinutes(s.durationMinutes));
}

QString AdminSessionRow::status() const
{
    return enumName(view.session.status);
}

QString AdminSessionRow::label() const
{
    return view.mentor.name + QStringLiteral(" with ") + view.mentee.name + QStringLiteral(", ")
        + sessionStatusLook(view.session.status).label;
}
