// Labels of audit action codes.
#pragma once

#include <QString>

// The five known codes have their own labels; any other code is shown with blanks for "_".
QString auditActionLabel(const QString &actionCode);
