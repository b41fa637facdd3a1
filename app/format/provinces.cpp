/*
 * Hands out one shared list, built on the first call; callers get a reference to it, not a copy.
 */
#include "format/provinces.h"

const QStringList &provinceNames()
{
    static const QStringList names { QStringLiteral("Eastern Cape"), QStringLiteral("Free State"),
        QStringLiteral("Gauteng"), QStringLiteral("KwaZulu-Natal"), QStringLiteral("Limpopo"),
        QStringLiteral("Mpumalanga"), QStringLiteral("North West"), QStringLiteral("Northern Cape"),
        QStringLiteral("Western Cape") };
    return names;
}
