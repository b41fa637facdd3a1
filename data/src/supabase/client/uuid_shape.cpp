/*
 * Checks a text character by character for the UUID layout, without parsing it or looking at
 * version bits.
 */
#include "supabase/client/uuid_shape.h"

bool isUuidShaped(const QString &text)
{
    if (text.size() != 36) return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Dashes follow 8, 4, 4 and 4 digits: 32 digits and 4 dashes make 36.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != QLatin1Char('-')) return false;
        } else if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                       || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
                       || (c >= QLatin1Char('A') && c <= QLatin1Char('F')))) {
            return false;
        }
    }
    return true;
}
