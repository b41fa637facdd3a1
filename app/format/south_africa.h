// South African facts the public pages and the profile forms use: the academic e-mail
// domain suffix and the nine provinces.
#pragma once

#include <QString>
#include <QStringList>

// The suffix of the country's academic e-mail addresses, which verify a student at once.
QString academicEmailSuffix();
// The provinces under their official English names, ordered by the character codes of the
// names (so "North West" comes before "Northern Cape").
QStringList provinceNames();
