/*
 * Supplies the academic domain suffix and the list of provinces as fixed values.
 */
#include "format/south_africa.h"

QString academicEmailSuffix()
{
    // The leading dot demands a whole domain label: uni.ac.za ends with the suffix, uniac.za does
    // not.
    return QStringLiteral(".ac.za");
}

QStringList provinceNames()
{
    // Kept in code-unit order: a blank sorts before any letter.
    static const QStringList names {
        QStringLiteral("Eastern Cape"),
        QStringLiteral("Free State"),
        QStringLiteral("Gauteng"),
        QStringLiteral("KwaZulu-Natal"),
        QStringLiteral("Limpopo"),
        QStringLiteral("Mpumalanga"),
        QStringLiteral("North West"),
        QStringLiteral("Northern Cape"),
        QStringLiteral("Western Cape"),
    };
    return names;
}
