// The nine provinces a mentee chooses from, under their official English names, in the order
// of their character codes (a blank before any letter), as the forms offer and send them.
#pragma once

#include <QStringList>

const QStringList &provinceNames();
