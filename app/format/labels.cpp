/*
 * Turns an audit action code into readable words, from a fixed table where the exact code is
 * listed and otherwise from the code itself.
 */
#include "format/labels.h"

QString auditActionLabel(const QString &actionCode)
{
    struct Entry
    {
        const char *code;
        const char *label;
    };
    static constexpr Entry kLabels[] = {
        { "mentor_approved", "Mentor application approved" },
        { "mentor_rejected", "Mentor application rejected" },
        { "user_suspended", "Account suspended" },
        { "user_reactivated", "Account reactivated" },
        { "org_admin_granted", "Granted organisation admin" },
    };
    for (const Entry &entry : kLabels) {
        if (actionCode == QLatin1String(entry.code)) return QString::fromLatin1(entry.label);
    }
    // An unlisted "org_renamed" reads "org renamed". The copy is needed because replace() edits in
    // place.
    QString words = actionCode;
    return words.replace(QLatin1Char('_'), QLatin1Char(' '));
}
